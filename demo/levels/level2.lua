-- Level 2, "Hinges and ropes": things held by joints. A glass lantern hangs from a ledge on a
-- rope (a distance joint between anchor points given on each object: coordType 2), and the
-- rope snaps once the lantern is half broken (snapsAt); a plank swings on a hinge driven by a
-- motor that turns back at its limits (revolute, backAndForth); two planks are welded into an
-- angle; a stone platform rides up and down (prismatic); and a glass ledge breaks a moment
-- after the block it is linked to goes (a timer link).
filename = "level2.lua"
theme = "meadow"
counts = { "marble_red", "marble_blue", "marble_heavy", "marble_red" }
flyerCameraData = { x = 24, y = 0, scale = 0.85 }
castleCameraData = { x = 46, y = 0, scale = 0.85 }
particlesBG = {
	{ system = "leaves", rate = 1.2, x = 40, y = -14, width = 70, height = 4 },
}
world = {
	launcher = { name = "launcher", definition = "launcher", x = 8, y = 0, angle = 0 },
	cloud_1 = { name = "cloud_1", definition = "cloud_big", x = 30, y = -22, angle = 0 },
	-- The lantern under its ledge.
	ledge = { name = "ledge", definition = "ledge", x = 30, y = -7, angle = 0 },
	pillar = { name = "pillar", definition = "pillar", x = 27, y = -1, angle = 0 },
	lantern = { name = "lantern", definition = "glass_ball", x = 32, y = -3.5, angle = 0 },
	grumbler_1 = { name = "grumbler_1", definition = "grumbler_small", x = 32, y = -0.75, angle = 0 },
	-- The swinging gate.
	hinge = { name = "hinge", definition = "post", x = 38, y = -9, angle = 0 },
	gate = { name = "gate", definition = "wood_plank", x = 38, y = -6.5, angle = 1.5707964 },
	grumbler_2 = { name = "grumbler_2", definition = "grumbler_big", x = 40.5, y = -1.15, angle = 0 },
	-- The welded angle.
	angle_base = { name = "angle_base", definition = "wood_beam", x = 48, y = -0.5, angle = 0 },
	angle_arm = { name = "angle_arm", definition = "wood_plank", x = 51.5, y = -3, angle = 1.5707964 },
	grumbler_3 = { name = "grumbler_3", definition = "grumbler_small", x = 47, y = -1.75, angle = 0 },
	-- The platform and its rail.
	rail = { name = "rail", definition = "post", x = 58, y = -0.5, angle = 0 },
	platform = { name = "platform", definition = "stone_plank", x = 58, y = -5, angle = 0 },
	grumbler_4 = { name = "grumbler_4", definition = "grumbler_small", x = 58, y = -6.25, angle = 0 },
	-- The glass ledge and the block it is linked to.
	prop = { name = "prop", definition = "wood_square", x = 64, y = -1, angle = 0 },
	shelf = { name = "shelf", definition = "glass_ledge", x = 66, y = -6.5, angle = 0 },
	grumbler_5 = { name = "grumbler_5", definition = "grumbler_small", x = 66, y = -7.75, angle = 0 },
}
-- Joint descriptions as the joint functions keep them in "objects.joints" (type 1 distance,
-- 2 weld, 3 hinge, 4 slider, 5 timer link); end1 and end2 name objects of the world above.
joints = {
	rope = { type = 1, end1 = "ledge", end2 = "lantern", coordType = 2, x1 = 2, y1 = 0.5, x2 = 0, y2 = -1,
		frequency = 3, dampingRatio = 0.4, snapsAt = 0.5 },
	gate_hinge = { type = 3, end1 = "hinge", end2 = "gate", coordType = 0, x1 = 0, y1 = 0.5, motor = true,
		motorSpeed = 0.8, maxTorque = 4000, limit = true, lowerLimit = -0.5, upperLimit = 0.5, backAndForth = true },
	angle_weld = { type = 2, end1 = "angle_base", end2 = "angle_arm", coordType = 0, x1 = 3.5, y1 = 0, x2 = 0, y2 = 2 },
	lift = { type = 4, end1 = "rail", end2 = "platform", coordType = 0, x1 = 0, y1 = 0, worldAxisX = 0, worldAxisY = 1,
		motor = true, motorSpeed = 1.2, maxTorque = 10000, limit = true, lowerLimit = -1.5, upperLimit = 2, backAndForth = true },
	shelf_link = { type = 5, end1 = "prop", end2 = "shelf", coordType = 0, destroyTimer = 1.2 },
}
