-- Blocks of no one material. Merged into blockTable.blocks; the demo has none yet.
misc = {}
