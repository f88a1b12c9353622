-- The first level: a small wooden tower with two grumblers, to be knocked over by three red
-- marbles. Positions are physics units (20 pixels each), y pointing down; the ground's top
-- is at y = 30.
filename = "level1.lua"
theme = "meadow"
counts = { marble_red = 3 }
world = {
	floor_left = { name = "floor_left", definition = "wood_beam", x = 40, y = 29.5, angle = 0 },
	post_left = { name = "post_left", definition = "wood_plank", x = 37, y = 27, angle = 1.5708 },
	post_right = { name = "post_right", definition = "wood_plank", x = 43, y = 27, angle = 1.5708 },
	roof = { name = "roof", definition = "stone_beam", x = 40, y = 24.5, angle = 0 },
	pane = { name = "pane", definition = "glass_square", x = 40, y = 28, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_small", x = 40, y = 26, angle = 0 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_big", x = 40, y = 22.8, angle = 0 },
}
flyerCameraData = { x = 12, y = 24, scale = 1 }
castleCameraData = { x = 40, y = 24, scale = 1 }
