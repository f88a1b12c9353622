-- Blocks that never move: ledges and posts to build on. Merged into blockTable.blocks. A
-- texture is a sheet whose picture fills the block's shape.
static = {
	{ definition = "ledge", type = "box", width = 8, height = 1, material = "immovable", sprite = "stone_beam_1",
		texture = "rock_texture", static = true },
	{ definition = "ledge_short", type = "box", width = 4, height = 1, material = "immovable", sprite = "stone_plank_1",
		texture = "rock_texture", static = true },
	{ definition = "post", type = "box", width = 1, height = 1, material = "immovable", sprite = "stone_small_1", static = true },
	{ definition = "pillar", type = "box", width = 2, height = 2, material = "immovable", sprite = "stone_square_1",
		texture = "rock_texture", static = true },
}
