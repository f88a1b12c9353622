-- Level 2, "Hinges and ropes": things held by joints, all within a marble's reach. A glass
-- lantern hangs on a rope from a stone ledge (a distance joint between anchor points given on
-- each object: coordType 2) over a grumbler, and the rope snaps once the lantern is half broken
-- (snapsAt); a gate swings on a hinge driven by a motor that turns back at its limits
-- (revolute, backAndForth) over the big grumbler's stand; a wooden wall is welded to its floor
-- beam (weld); a stone platform rides up and down (prismatic) with a grumbler on it; and a
-- glass shelf breaks a moment after the block under it goes (a timer link).
filename = "level2.lua"
theme = "meadow"
counts = { "marble_red", "marble_blue", "marble_heavy", "marble_red" }
flyerCameraData = { x = 22, y = 0, scale = 0.9 }
particlesBG = {
	{ system = "leaves", rate = 1.2, x = 30, y = -14, width = 50, height = 4 },
}
world = {
	launcher = { name = "launcher", definition = "launcher", x = 8, y = 0, angle = 0 },
	cloud_1 = { name = "cloud_1", definition = "cloud_big", x = 24, y = -22, angle = 0 },
	-- The lantern under its ledge (a ledge is fixed where it is put).
	ledge = { name = "ledge", definition = "ledge", x = 21.5, y = -7, angle = 0 },
	lantern = { name = "lantern", definition = "glass_ball", x = 24.5, y = -3, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_small", x = 24.5, y = -0.75, angle = 0 },
	-- The swinging gate over the big grumbler's stand.
	hinge = { name = "hinge", definition = "post", x = 30, y = -11.5, angle = 0 },
	gate = { name = "gate", definition = "wood_plank", x = 30, y = -9, angle = 1.5707964 },
	stand = { name = "stand", definition = "wood_square", x = 30, y = -1, angle = 0 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_big", x = 30, y = -3.15, angle = 0 },
	-- The wall welded to its floor, a grumbler behind it.
	floor = { name = "floor", definition = "wood_beam", x = 37, y = -0.5, angle = 0 },
	wall = { name = "wall", definition = "wood_plank", x = 33.5, y = -3, angle = 1.5707964 },
	grumbler_3 = { name = "grumbler_3", definition = "grumbler_small", x = 36.5, y = -1.75, angle = 0 },
	-- The platform and its rail, above the floor's far end.
	rail = { name = "rail", definition = "post", x = 39, y = -12, angle = 0 },
	platform = { name = "platform", definition = "stone_plank", x = 39, y = -6, angle = 0 },
	grumbler_4 = { name = "grumbler_4", definition = "grumbler_small", x = 39, y = -7.25, angle = 0 },
	-- The glass shelf on the block it is linked to.
	prop = { name = "prop", definition = "wood_square", x = 44, y = -1, angle = 0 },
	shelf = { name = "shelf", definition = "glass_ledge", x = 44, y = -2.5, angle = 0 },
	grumbler_5 = { name = "grumbler_5", definition = "grumbler_small", x = 44, y = -3.75, angle = 0 },
}
-- Joint descriptions as the joint functions keep them in "objects.joints" (type 1 distance,
-- 2 weld, 3 hinge, 4 slider, 5 timer link); end1 and end2 name objects of the world above.
joints = {
	rope = { type = 1, end1 = "ledge", end2 = "lantern", coordType = 2, x1 = 3, y1 = 0.5, x2 = 0, y2 = -1,
		frequency = 3, dampingRatio = 0.4, snapsAt = 0.5 },
	gate_hinge = { type = 3, end1 = "hinge", end2 = "gate", coordType = 0, x1 = 0, y1 = 0.5, motor = true,
		motorSpeed = 0.8, maxTorque = 4000, limit = true, lowerLimit = -0.5, upperLimit = 0.5, backAndForth = true },
	wall_weld = { type = 2, end1 = "floor", end2 = "wall", coordType = 0, x1 = -3.5, y1 = 0, x2 = 0, y2 = 2 },
	lift = { type = 4, end1 = "rail", end2 = "platform", coordType = 0, x1 = 0, y1 = 0, worldAxisX = 0, worldAxisY = 1,
		motor = true, motorSpeed = 1, maxTorque = 10000, limit = true, lowerLimit = -1.5, upperLimit = 1.5, backAndForth = true },
	shelf_link = { type = 5, end1 = "prop", end2 = "shelf", coordType = 0, destroyTimer = 1.2 },
}
