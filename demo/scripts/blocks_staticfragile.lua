-- Blocks that never move but can break. Merged into blockTable.blocks.
staticFragile = {
	{ definition = "glass_ledge", type = "box", width = 4, height = 1, material = "light", sprite = "glass_plank_1",
		frames = { "glass_plank_1", "glass_plank_2", "glass_plank_3", "glass_plank_4" },
		strength = 3, damageFactors = "block", points = 300, static = true },
}
