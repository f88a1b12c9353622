-- Leaderboard categories, read into the table "leaderboards": one entry per board, by the
-- level key (and "total" for the sum of the best scores).
total = "demo.clatterbox.total"
level1 = "demo.clatterbox.level1"
level2 = "demo.clatterbox.level2"
level3 = "demo.clatterbox.level3"
