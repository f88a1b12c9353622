-- The grumblers: the creatures a level is won by knocking out. Merged into blockTable.blocks.
grumblers = {
	{ definition = "grumbler_small", type = "box", width = 1.5, height = 1.5, material = "wood", sprite = "grumbler_small_1",
		frames = { "grumbler_small_1", "grumbler_small_2" }, blink = "grumbler_small_blink",
		strength = 4, damageFactors = "block", points = 5000, creature = true },
	{ definition = "grumbler_big", type = "box", width = 2.3, height = 2.3, material = "wood", sprite = "grumbler_big_1",
		frames = { "grumbler_big_1", "grumbler_big_2" }, blink = "grumbler_big_blink",
		strength = 9, damageFactors = "block", points = 5000, creature = true },
	{ definition = "grumbler_boss", type = "box", width = 3.1, height = 3.1, material = "wood", sprite = "grumbler_boss_1",
		frames = { "grumbler_boss_1", "grumbler_boss_2" }, blink = "grumbler_boss_blink",
		strength = 18, damageFactors = "block", points = 10000, creature = true },
}
