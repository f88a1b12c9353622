-- Glass blocks, merged into blockTable.blocks by their definition at each level load.
-- Sizes are physics units (20 pixels each); frames are the sprites from whole to nearly broken.
glass = {
	{ definition = "glass_square", type = "box", width = 2, height = 2, material = "light", sprite = "glass_square_1", frames = { "glass_square_1", "glass_square_2", "glass_square_3", "glass_square_4" },
		strength = 9.6, defence = 0, damageFactors = "block", points = 300 },
	{ definition = "glass_small", type = "box", width = 1, height = 1, material = "light", sprite = "glass_small_1", frames = { "glass_small_1", "glass_small_2", "glass_small_3", "glass_small_4" },
		strength = 2.4, defence = 0, damageFactors = "block", points = 300 },
	{ definition = "glass_plank", type = "box", width = 4, height = 1, material = "light", sprite = "glass_plank_1", frames = { "glass_plank_1", "glass_plank_2", "glass_plank_3", "glass_plank_4" },
		strength = 9.6, defence = 0, damageFactors = "block", points = 300 },
	{ definition = "glass_beam", type = "box", width = 8, height = 1, material = "light", sprite = "glass_beam_1", frames = { "glass_beam_1", "glass_beam_2", "glass_beam_3", "glass_beam_4" },
		strength = 19.2, defence = 0, damageFactors = "block", points = 300 },
	{ definition = "glass_ball", type = "circle", radius = 1, material = "light", sprite = "glass_ball_1", frames = { "glass_ball_1", "glass_ball_2", "glass_ball_3", "glass_ball_4" },
		strength = 9.6, defence = 0, damageFactors = "block", points = 300 },
	{ definition = "glass_wedge", type = "polygon", width = 2, height = 2, vertices = { { -1, 1 }, { 1, 1 }, { -1, -1 } }, material = "light", sprite = "glass_wedge_1", frames = { "glass_wedge_1", "glass_wedge_2", "glass_wedge_3", "glass_wedge_4" },
		strength = 9.6, defence = 0, damageFactors = "block", points = 300 },
}
