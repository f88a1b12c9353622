-- Level 3, "Dusk keep", the hardest of the three: a stone keep with glass windows, the big
-- grumbler on top under a wooden roof, and a lookout behind a stone wall, in the dusk theme
-- with its layers at eight depths; the moon, the windmill (its sails turning) and the clouds
-- are theme sprites on those layers (x and y in units, layer by name), and fireflies float in
-- front of and behind the keep. No one shot knocks out all three grumblers: the big one takes
-- a hit through the roof or the panes, the lookout's a shot over the wall. The windmill stands
-- well left of the keep and the moon right of the level's title, so that neither passes behind
-- them as the camera moves.
filename = "level3.lua"
theme = "dusk"
-- Two reds and the blue: each of them reaches the top of the keep.
counts = { "marble_red", "marble_blue", "marble_red" }
-- The aiming view: the launcher and the lookout both inside the screen.
flyerCameraData = { x = 24, y = 0, scale = 0.9 }
particlesBG = {
	{ system = "fireflies", rate = 3, x = 40, y = -5, width = 50, height = 8 },
}
themeSprites = {
	{ name = "moon", sprite = "moon", x = 44, y = -25, layer = "sky" },
	{ name = "cloud_1", sprite = "cloud_dusk", x = 10, y = -19, layer = "clouds" },
	{ name = "cloud_2", sprite = "cloud_dusk_small", x = 48, y = -21, layer = "clouds" },
	{ name = "cloud_3", sprite = "cloud_dusk", x = 80, y = -17, layer = "clouds" },
	{ name = "windmill", sprite = "windmill_tower", x = 20, y = -2.2, layer = "windmill" },
	{ name = "sails", sprite = "windmill_blades", x = 20, y = -7.6, scaleX = 0.8, scaleY = 0.8, layer = "windmill", spin = 0.8 },
}
world = {
	launcher = { name = "launcher", definition = "launcher", x = 8, y = 0, angle = 0 },
	ramp = { name = "ramp", definition = "wood_wedge", x = 29, y = -1, angle = 0 },
	base_left = { name = "base_left", definition = "stone_square", x = 35, y = -1, angle = 0 },
	base_right = { name = "base_right", definition = "stone_square", x = 41, y = -1, angle = 0 },
	floor = { name = "floor", definition = "stone_beam", x = 38, y = -2.5, angle = 0 },
	wall_left = { name = "wall_left", definition = "stone_plank", x = 34.5, y = -5, angle = 1.5707964 },
	wall_right = { name = "wall_right", definition = "stone_plank", x = 41.5, y = -5, angle = 1.5707964 },
	window = { name = "window", definition = "glass_square", x = 38, y = -4, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_small", x = 38, y = -5.75, angle = 0 },
	ceiling = { name = "ceiling", definition = "stone_beam", x = 38, y = -7.5, angle = 0 },
	pane_left = { name = "pane_left", definition = "glass_plank", x = 34.5, y = -10, angle = 1.5707964 },
	pane_right = { name = "pane_right", definition = "glass_plank", x = 41.5, y = -10, angle = 1.5707964 },
	grumbler_boss = { name = "grumbler_boss", definition = "grumbler_boss", x = 38, y = -9.55, angle = 0 },
	roof = { name = "roof", definition = "wood_beam", x = 38, y = -12.5, angle = 0 },
	-- The lookout behind a stone wall, out of reach of a flat shot.
	shield = { name = "shield", definition = "stone_plank", x = 45, y = -2, angle = 1.5707964 },
	lookout = { name = "lookout", definition = "wood_square", x = 47.5, y = -1, angle = 0 },
	lookout_glass = { name = "lookout_glass", definition = "glass_small", x = 47.5, y = -2.5, angle = 0 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_small", x = 47.5, y = -3.75, angle = 0 },
}
