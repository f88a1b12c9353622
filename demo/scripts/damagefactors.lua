-- Damage rows, read into blockTable.damageFactors at each level load: how hard an object of a
-- row hits each material (damageMultiplier) and how much of a marble's speed is kept after it
-- breaks through (velocityMultiplier).
block = {
	damageMultiplier = { wood = 1.0, rock = 0.8, light = 1.4, marble = 0.5 },
	velocityMultiplier = { wood = 1.0, rock = 1.0, light = 1.0 },
}
marble = {
	damageMultiplier = { wood = 1.2, rock = 0.7, light = 2.0 },
	velocityMultiplier = { wood = 0.7, rock = 0.4, light = 0.9 },
}
heavy = {
	damageMultiplier = { wood = 1.5, rock = 1.6, light = 2.0 },
	velocityMultiplier = { wood = 0.8, rock = 0.7, light = 0.95 },
}
