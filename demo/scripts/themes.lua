-- Themes by name, read into blockTable.themes at each level load. A layer is
-- { name, tile sprite, parallax, scale, speed }; background layers run from back to front.
meadow = {
	skyColor = { r = 95, g = 168, b = 224 },
	groundColor = { r = 90, g = 60, b = 34 },
	bgLayers = {
		{ "sky", "sky", 0, 16 },
		{ "mountains", "mountains", 0.15 },
		{ "hills", "hills", 0.35 },
		{ "trees", "trees", 0.6 },
	},
	fgLayers = {
		{ "ground", "ground", 1 },
	},
}
