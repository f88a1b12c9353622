-- Achievements of the game service: an id, the sprite shown for it, and when the game unlocks
-- it (rule "clear": a level cleared; "stars": three stars; "glass": count glass blocks broken
-- in one level), and the text of TEXTS_BASIC shown when it is unlocked.
achievements = {
	{ id = "demo.clatterbox.first_clear", icon = "star_full", rule = "clear", text = "ACHIEVEMENT_FIRST_CLEAR" },
	{ id = "demo.clatterbox.three_stars", icon = "star_big", rule = "stars", text = "ACHIEVEMENT_THREE_STARS" },
	{ id = "demo.clatterbox.glass_breaker", icon = "shard_1", rule = "glass", count = 3, text = "ACHIEVEMENT_GLASS" },
}
