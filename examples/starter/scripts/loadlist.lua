-- Read at start-up into the game table, before gamelogic.lua: what createStartUpAssets loads.
-- File names are relative to their folders (imagePath, fontPath); a sheet, composite set or font
-- is then known by its file's base name ("starter", "label").
loadList = {
	sheets = { "starter.sheet" },
	fonts = { "label.font" },
}
