-- Leaderboard categories, read into the table "leaderboards": one entry per board.
total = "demo.clatterbox.total"
level1 = "demo.clatterbox.level1"
