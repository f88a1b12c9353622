-- Pictures placed in a level that take no part in the physics. Merged into blockTable.blocks.
decorations = {
	{ definition = "cloud_big", type = "decoration", sprite = "cloud_big" },
	{ definition = "cloud_small", type = "decoration", sprite = "cloud_small" },
	{ definition = "sun", type = "decoration", sprite = "sun" },
}
