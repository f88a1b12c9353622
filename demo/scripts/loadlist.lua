-- What the game loads at start-up (createStartUpAssets in gamelogic.lua reads this list) and
-- the levels it offers. File names are relative to their folder (imagePath, fontPath, ...).
loadList = {
	sheets = { "scenery.sheet", "blocks.sheet", "critters.sheet", "effects.sheet", "ui.sheet", "rock_texture.sheet" },
	-- The sheet of a theme that only some levels use: loaded when the first of them is entered,
	-- so that start-up does not wait for it.
	themeSheets = { dusk = "dusk.sheet" },
	-- Composite sets name sprites of the sheets above, so they come after them.
	composites = { "critters.compo" },
	fonts = { "title.font", "small.font" },
	texts = { "TEXTS_BASIC.texts" },
	-- stream: decoded while playing (long sounds); the others are decoded once into memory.
	sounds = {
		{ name = "hit_wood", file = "hit_wood.wav" },
		{ name = "hit_stone", file = "hit_stone.wav" },
		{ name = "hit_glass", file = "hit_glass.wav" },
		{ name = "break_wood", file = "break_wood.wav" },
		{ name = "break_stone", file = "break_stone.wav" },
		{ name = "break_glass", file = "break_glass.wav" },
		{ name = "wood_rolling", file = "wood_rolling.wav" },
		{ name = "rock_rolling", file = "rock_rolling.wav" },
		{ name = "light_rolling", file = "light_rolling.wav" },
		{ name = "launch", file = "launch.wav" },
		{ name = "thump", file = "thump.wav" },
		{ name = "grumbler_out", file = "grumbler_out.wav" },
		{ name = "click", file = "click.wav" },
		{ name = "star", file = "star.wav" },
		{ name = "music", file = "music_loop.mp3", stream = true },
	},
}

-- The levels in the order they are played: the file in the level folder without ".lua", and
-- the key of the level's star limits (starTable), best score (highscores) and leaderboard.
levelList = {
	{ file = "level1", key = "level1" },
	{ file = "level2", key = "level2" },
	{ file = "level3", key = "level3" },
}
