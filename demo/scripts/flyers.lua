-- The marbles the player launches. Merged into blockTable.blocks.
marbles = {
	{ definition = "marble_red", type = "circle", radius = 0.8, material = "marble", sprite = "marble_red",
		damageFactors = "marble", launchSpeed = 28, flyer = true },
	{ definition = "marble_blue", type = "circle", radius = 0.7, material = "marble", sprite = "marble_blue",
		damageFactors = "marble", launchSpeed = 34, flyer = true },
	{ definition = "marble_heavy", type = "circle", radius = 1.0, material = "marble", sprite = "marble_heavy",
		damageFactors = "heavy", launchSpeed = 24, flyer = true },
}
