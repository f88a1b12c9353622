-- Level 1, "Two towers": a wooden frame with two grumblers and a stone block with a third,
-- for three red marbles. Positions are physics units (20 world pixels each), y pointing down;
-- the ground's top is the line y = 0, so everything stands at negative y. Angles are radians.
filename = "level1.lua"
theme = "meadow"
-- The marbles, in the order they are launched.
counts = { "marble_red", "marble_red", "marble_red" }
-- Where the camera looks while aiming (x: the middle of the view, in units; its zoom): the
-- launcher and the far block both inside the screen with a margin.
flyerCameraData = { x = 21, y = 0, scale = 1 }
-- Background life: leaves drifting from the trees (per second, over a box in units).
particlesBG = {
	{ system = "leaves", rate = 1.2, x = 30, y = -14, width = 60, height = 4 },
}
world = {
	launcher = { name = "launcher", definition = "launcher", x = 8, y = 0, angle = 0 },
	sun = { name = "sun", definition = "sun", x = 40, y = -24, angle = 0 },
	cloud_1 = { name = "cloud_1", definition = "cloud_big", x = 20, y = -21, angle = 0 },
	cloud_2 = { name = "cloud_2", definition = "cloud_small", x = 52, y = -18, angle = 0 },
	post_left = { name = "post_left", definition = "wood_plank", x = 31.5, y = -2, angle = 1.5707964 },
	post_right = { name = "post_right", definition = "wood_plank", x = 36.5, y = -2, angle = 1.5707964 },
	pane = { name = "pane", definition = "glass_square", x = 34, y = -1, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_small", x = 34, y = -2.75, angle = 0 },
	roof = { name = "roof", definition = "wood_beam", x = 34, y = -4.5, angle = 0 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_big", x = 34, y = -6.15, angle = 0 },
	block = { name = "block", definition = "stone_square", x = 43, y = -1, angle = 0 },
	cap = { name = "cap", definition = "wood_small", x = 43, y = -2.5, angle = 0 },
	grumbler_3 = { name = "grumbler_3", definition = "grumbler_small", x = 43, y = -3.75, angle = 0 },
}
