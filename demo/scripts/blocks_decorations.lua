-- Things placed in a level that take no part in the physics: pictures on a background layer
-- of the theme (named by "layer"), and the launcher the marbles start from. Merged into
-- blockTable.blocks.
decorations = {
	{ definition = "cloud_big", type = "decoration", sprite = "cloud_big", layer = "clouds" },
	{ definition = "cloud_small", type = "decoration", sprite = "cloud_small", layer = "clouds" },
	{ definition = "sun", type = "decoration", sprite = "sun", layer = "sky" },
	{ definition = "launcher", type = "launcher", sprite = "launcher" },
}
