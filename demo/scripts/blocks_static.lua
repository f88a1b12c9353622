-- Blocks that never move: ledges and posts to build on. Merged into blockTable.blocks.
static = {
	{ definition = "ledge", type = "box", width = 8, height = 1, material = "immovable", sprite = "stone_beam_1", static = true },
	{ definition = "post", type = "box", width = 1, height = 1, material = "immovable", sprite = "stone_small_1", static = true },
}
