-- Blocks that hurt what touches them. Merged into blockTable.blocks; the demo has none yet.
hazard = {}
