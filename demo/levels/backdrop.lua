-- The scene behind the level menu: built like a level and never played.
filename = "backdrop.lua"
theme = "meadow"
counts = { "marble_red" }
castleCameraData = { x = 24, y = 0, scale = 1 }
world = {
	launcher = { name = "launcher", definition = "launcher", x = 6, y = 0, angle = 0 },
	sun = { name = "sun", definition = "sun", x = 38, y = -20, angle = 0 },
	cloud_1 = { name = "cloud_1", definition = "cloud_big", x = 14, y = -22, angle = 0 },
	cloud_2 = { name = "cloud_2", definition = "cloud_small", x = 30, y = -19, angle = 0 },
	base = { name = "base", definition = "stone_beam", x = 40, y = -0.5, angle = 0 },
	left = { name = "left", definition = "wood_square", x = 37.5, y = -2, angle = 0 },
	right = { name = "right", definition = "wood_square", x = 42.5, y = -2, angle = 0 },
	top = { name = "top", definition = "wood_beam", x = 40, y = -3.5, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_big", x = 40, y = -5.15, angle = 0 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_small", x = 45, y = -0.75, angle = 0 },
}
