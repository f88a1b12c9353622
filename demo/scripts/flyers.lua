-- The marbles the player launches. Merged into blockTable.blocks. launchSpeed is the speed of a
-- full pull (units per second); trick is what a tap in flight does: "dash" speeds the marble
-- on, "thump" shakes everything near it.
marbles = {
	{ definition = "marble_red", type = "circle", radius = 0.8, material = "marble", sprite = "marble_red",
		damageFactors = "marble", launchSpeed = 28, flyer = true },
	{ definition = "marble_blue", type = "circle", radius = 0.7, material = "marble", sprite = "marble_blue",
		damageFactors = "marble", launchSpeed = 30, flyer = true, trick = "dash" },
	{ definition = "marble_heavy", type = "circle", radius = 1.0, material = "marble", sprite = "marble_heavy",
		damageFactors = "heavy", launchSpeed = 26, flyer = true, trick = "thump" },
}
