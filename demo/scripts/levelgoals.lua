-- Objects a level can ask the player to reach or break besides the grumblers. Merged into
-- blockTable.blocks; the demo has none yet.
goals = {}
