-- Achievements of the game service: an id and the sprite shown for it.
achievements = {
	{ id = "demo.clatterbox.first_clear", icon = "star_full" },
	{ id = "demo.clatterbox.three_stars", icon = "star_big" },
	{ id = "demo.clatterbox.glass_breaker", icon = "shard_1" },
}
