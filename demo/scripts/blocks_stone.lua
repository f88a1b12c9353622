-- Stone blocks, merged into blockTable.blocks by their definition at each level load.
-- Sizes are physics units (20 pixels each); frames are the sprites from whole to nearly broken.
stone = {
	{ definition = "stone_square", type = "box", width = 2, height = 2, material = "rock", sprite = "stone_square_1", frames = { "stone_square_1", "stone_square_2", "stone_square_3", "stone_square_4" },
		strength = 40, defence = 1, damageFactors = "block", points = 800 },
	{ definition = "stone_small", type = "box", width = 1, height = 1, material = "rock", sprite = "stone_small_1", frames = { "stone_small_1", "stone_small_2", "stone_small_3", "stone_small_4" },
		strength = 10, defence = 1, damageFactors = "block", points = 800 },
	{ definition = "stone_plank", type = "box", width = 4, height = 1, material = "rock", sprite = "stone_plank_1", frames = { "stone_plank_1", "stone_plank_2", "stone_plank_3", "stone_plank_4" },
		strength = 40, defence = 1, damageFactors = "block", points = 800 },
	{ definition = "stone_beam", type = "box", width = 8, height = 1, material = "rock", sprite = "stone_beam_1", frames = { "stone_beam_1", "stone_beam_2", "stone_beam_3", "stone_beam_4" },
		strength = 80, defence = 1, damageFactors = "block", points = 800 },
	{ definition = "stone_ball", type = "circle", radius = 1, material = "rock", sprite = "stone_ball_1", frames = { "stone_ball_1", "stone_ball_2", "stone_ball_3", "stone_ball_4" },
		strength = 40, defence = 1, damageFactors = "block", points = 800 },
	{ definition = "stone_wedge", type = "polygon", width = 2, height = 2, vertices = { { -1, 1 }, { 1, 1 }, { -1, -1 } }, material = "rock", sprite = "stone_wedge_1", frames = { "stone_wedge_1", "stone_wedge_2", "stone_wedge_3", "stone_wedge_4" },
		strength = 40, defence = 1, damageFactors = "block", points = 800 },
}
