-- Particle systems by name, read into the table "particleTable" at each level load. Speeds are
-- pixels per second, angles degrees, times seconds.
particles = {
	splinters = {
		sprites = { "splinter_1", "splinter_2", "splinter_3" },
		minVel = 60, maxVel = 220, minAngleVel = -8, maxAngleVel = 8,
		minScaleBegin = 0.8, maxScaleBegin = 1.2, minScaleEnd = 0.4, maxScaleEnd = 0.6,
		minAngleEmitter = 0, maxAngleEmitter = 360, minAngle = 0, maxAngle = 360,
		lifeTime = 1.2, gravityX = 0, gravityY = 500,
	},
	pebbles = {
		sprites = { "pebble_1", "pebble_2", "pebble_3" },
		minVel = 40, maxVel = 160, minAngleVel = -5, maxAngleVel = 5,
		minScaleBegin = 0.8, maxScaleBegin = 1.2, minScaleEnd = 0.5, maxScaleEnd = 0.7,
		minAngleEmitter = 0, maxAngleEmitter = 360, minAngle = 0, maxAngle = 360,
		lifeTime = 1.0, gravityX = 0, gravityY = 700,
	},
	shards = {
		sprites = { "shard_1", "shard_2", "shard_3" },
		minVel = 80, maxVel = 260, minAngleVel = -10, maxAngleVel = 10,
		minScaleBegin = 0.7, maxScaleBegin = 1.1, minScaleEnd = 0.3, maxScaleEnd = 0.5,
		minAngleEmitter = 0, maxAngleEmitter = 360, minAngle = 0, maxAngle = 360,
		lifeTime = 0.9, gravityX = 0, gravityY = 600,
	},
	dust = {
		sprites = { "dust" },
		minVel = 10, maxVel = 40, minAngleVel = -1, maxAngleVel = 1,
		minScaleBegin = 0.6, maxScaleBegin = 0.9, minScaleEnd = 1.6, maxScaleEnd = 2.2,
		minAngleEmitter = 0, maxAngleEmitter = 360, minAngle = 0, maxAngle = 360,
		lifeTime = 0.8, gravityX = 0, gravityY = -20,
	},
	stars = {
		sprites = { "spark", "star_pop" }, animation = "lifeTime",
		minVel = 60, maxVel = 140, minAngleVel = -4, maxAngleVel = 4,
		minScaleBegin = 1.0, maxScaleBegin = 1.2, minScaleEnd = 0.2, maxScaleEnd = 0.4,
		minAngleEmitter = 200, maxAngleEmitter = 340, minAngle = 0, maxAngle = 360,
		lifeTime = 0.7, gravityX = 0, gravityY = 200, ignoreLimits = true,
	},
	-- The heavy marble's thump: one ring that grows to the size of its reach and is gone.
	shockwave = {
		sprites = { "shock_ring" },
		minVel = 0, maxVel = 0, minAngleVel = 0, maxAngleVel = 0,
		minScaleBegin = 0.3, maxScaleBegin = 0.3, minScaleEnd = 2.8, maxScaleEnd = 2.8,
		minAngleEmitter = 0, maxAngleEmitter = 0, minAngle = 0, maxAngle = 0,
		lifeTime = 0.35, gravityX = 0, gravityY = 0,
	},
	-- Background life of the levels: leaves drifting from the trees, fireflies at dusk.
	leaves = {
		sprites = { "leaf" },
		minVel = 20, maxVel = 50, minAngleVel = -3, maxAngleVel = 3,
		minScaleBegin = 0.8, maxScaleBegin = 1.1, minScaleEnd = 0.8, maxScaleEnd = 1.1,
		minAngleEmitter = 20, maxAngleEmitter = 160, minAngle = 0, maxAngle = 360,
		lifeTime = 6, gravityX = -8, gravityY = 6,
	},
	fireflies = {
		sprites = { "firefly" },
		minVel = 8, maxVel = 24, minAngleVel = 0, maxAngleVel = 0,
		minScaleBegin = 0.4, maxScaleBegin = 1.0, minScaleEnd = 0.2, maxScaleEnd = 0.6,
		minAngleEmitter = 0, maxAngleEmitter = 360, minAngle = 0, maxAngle = 0,
		lifeTime = 4, gravityX = 0, gravityY = -3,
	},
}
