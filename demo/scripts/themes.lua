-- Themes by name, read into blockTable.themes at each level load. A layer is
-- { name, tile sprite, parallax, scale, speed }: the tiles stand on the ground line; parallax is
-- the share of the camera's movement the layer follows (near 0: far away; above 1: in front);
-- speed is how far the layer drifts per frame. Background layers run from back to front and
-- are drawn behind the level, foreground layers in front of it. A level's theme sprites (and
-- its decorations) sit on these layers: see the level files.
meadow = {
	skyColor = { r = 95, g = 168, b = 224 },
	groundColor = { r = 90, g = 60, b = 34 },
	bgLayers = {
		{ "sky", "sky", 0.02, 4 },
		{ "clouds", "cloud_band", 0.1, 2, 5 },
		{ "mountains", "mountains", 0.15 },
		{ "hills", "hills", 0.35 },
		{ "trees", "trees", 0.6 },
	},
	fgLayers = {
		{ "ground", "ground", 1 },
	},
}

dusk = {
	skyColor = { r = 43, g = 35, b = 80 },
	groundColor = { r = 58, g = 40, b = 28 },
	bgLayers = {
		{ "sky", "sky_dusk", 0.02, 4 },
		{ "peaks", "far_peaks", 0.08 },
		{ "clouds", "cloud_band", 0.12, 2, 3 },
		{ "mesas", "mesa", 0.25 },
		{ "windmill", "windmill_hill", 0.6 },
		{ "pines", "pines", 0.75 },
		-- Reeds just behind the level, so that they hide no block.
		{ "reeds", "reeds", 0.9 },
	},
	fgLayers = {
		{ "ground", "ground_dusk", 1 },
	},
}
