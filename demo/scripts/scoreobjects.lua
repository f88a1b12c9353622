-- Objects worth points when broken, without blocking the way. Merged into blockTable.blocks.
bonus = {
	{ definition = "bonus_star", type = "circle", radius = 0.7, material = "light", sprite = "star_pop",
		strength = 1, damageFactors = "block", points = 2000 },
}
