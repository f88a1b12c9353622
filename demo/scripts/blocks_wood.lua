-- Wood blocks, merged into blockTable.blocks by their definition at each level load.
-- Sizes are physics units (20 pixels each); frames are the sprites from whole to nearly broken.
wood = {
	{ definition = "wood_square", type = "box", width = 2, height = 2, material = "wood", sprite = "wood_square_1", frames = { "wood_square_1", "wood_square_2", "wood_square_3", "wood_square_4" },
		strength = 16, defence = 0, damageFactors = "block", points = 500 },
	{ definition = "wood_small", type = "box", width = 1, height = 1, material = "wood", sprite = "wood_small_1", frames = { "wood_small_1", "wood_small_2", "wood_small_3", "wood_small_4" },
		strength = 4, defence = 0, damageFactors = "block", points = 500 },
	{ definition = "wood_plank", type = "box", width = 4, height = 1, material = "wood", sprite = "wood_plank_1", frames = { "wood_plank_1", "wood_plank_2", "wood_plank_3", "wood_plank_4" },
		strength = 16, defence = 0, damageFactors = "block", points = 500 },
	{ definition = "wood_beam", type = "box", width = 8, height = 1, material = "wood", sprite = "wood_beam_1", frames = { "wood_beam_1", "wood_beam_2", "wood_beam_3", "wood_beam_4" },
		strength = 32, defence = 0, damageFactors = "block", points = 500 },
	{ definition = "wood_ball", type = "circle", radius = 1, material = "wood", sprite = "wood_ball_1", frames = { "wood_ball_1", "wood_ball_2", "wood_ball_3", "wood_ball_4" },
		strength = 16, defence = 0, damageFactors = "block", points = 500 },
	{ definition = "wood_wedge", type = "polygon", width = 2, height = 2, vertices = { { -1, 1 }, { 1, 1 }, { -1, -1 } }, material = "wood", sprite = "wood_wedge_1", frames = { "wood_wedge_1", "wood_wedge_2", "wood_wedge_3", "wood_wedge_4" },
		strength = 16, defence = 0, damageFactors = "block", points = 500 },
}
