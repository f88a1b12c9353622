-- The level's world: it checks and builds a level table (what "loadLevel" left in
-- "loadedObjects") into physics objects, joints and theme sprites, shows blocks losing strength,
-- animates the grumblers, removes what broke or fell, and counts the points for it.
--
-- A block's script table (objects.world[name]) carries, besides what native code writes:
-- definition, material, damageFactors, strength, maxStrength, defence and creature.
local G = gamelua
local math, ipairs, pairs, type, tostring = _G.math, _G.ipairs, _G.pairs, _G.type, _G.tostring
local util, ui = G.modules.util, G.modules.ui

local UNIT = util.UNIT
local PARAMETER, JOINT = util.PARAMETER, util.JOINT
local Z = util.Z
local SPAN_BEHIND = 12           -- units the camera shows behind the launcher (the marbles wait there)
local SPAN_AHEAD = 4             -- and past the last block

level = nil                      -- the level table being played
launcher = { x = 8, y = 0 }      -- where the launcher stands (units)
left, right, top = -8, 70, -40   -- the level's extent (units): what leaves it is lost
spanLeft, spanRight = -2, 50     -- what the camera shows: from behind the launcher to the last block
creaturesLeft = 0
glassBroken = 0
score = 0                        -- points for what broke and the grumblers knocked out

local creatures = {}             -- animation state by name
local swingingJoints = {}        -- joints that turn back at their limits
local snappingJoints = {}        -- joints that break when an end is weakened enough
local ambient = {}               -- the level's background particles
local popups = {}                -- points shown where something broke
breeze = 0                       -- seconds of the breeze that sways hanging things

local function blocks()
	return G.blockTable.blocks
end

-- The material a block's table names as native code knows it: flyers are characters.
local NATIVE_MATERIALS = { wood = "wood", rock = "rock", light = "light", immovable = "immovable",
	marble = "character" }

-- The data files that every level load reads (into blockTable and particleTable) and that a
-- level cannot do without. A damaged file leaves its table missing.
local DATA_FILES = {
	{ "materials", "materials.lua" }, { "damageFactors", "damagefactors.lua" }, { "themes", "themes.lua" },
}

-- What is wrong with a level table or the data it needs, or nil when it can be built.
function check(data)
	for _, entry in ipairs(DATA_FILES) do
		if type(G.blockTable[entry[1]]) ~= "table" then
			return "the data file " .. G.scriptPath .. "/" .. entry[2] .. " is missing or damaged"
		end
	end
	if type(G.particleTable) ~= "table" or type(G.particleTable.particles) ~= "table" then
		return "the data file " .. G.scriptPath .. "/particles.lua is missing or damaged"
	end
	if type(data.world) ~= "table" then
		return "it has no table \"world\""
	end
	if type(G.blockTable.themes[data.theme]) ~= "table" then
		return "its theme \"" .. tostring(data.theme) .. "\" is not in themes.lua"
	end
	for name, record in pairs(data.world) do
		if type(name) ~= "string" or type(record) ~= "table" or type(record.definition) ~= "string"
			or type(record.x) ~= "number" or type(record.y) ~= "number" then
			return "its object " .. tostring(name) .. " needs a definition and a position"
		end
		if type(blocks()[record.definition]) ~= "table" then
			return "its object " .. name .. " names the unknown definition \"" .. record.definition .. "\""
		end
	end
	if type(data.counts) ~= "table" or #data.counts == 0 then
		return "it gives the player no marbles (\"counts\")"
	end
	for _, flyer in ipairs(data.counts) do
		local definition = blocks()[flyer]
		if type(definition) ~= "table" or not definition.flyer then
			return "its marble \"" .. tostring(flyer) .. "\" is not a flyer of flyers.lua"
		end
	end
	for name, joint in pairs(data.joints or {}) do
		if type(joint) ~= "table" or type(data.world[joint.end1]) ~= "table" or type(data.world[joint.end2]) ~= "table" then
			return "its joint " .. tostring(name) .. " joins objects that it does not have"
		end
	end
	return nil
end

-- The index of the theme's background layer of that name (the front one when none has it).
function layerIndex(name)
	local layers = G.blockTable.themes[level.theme].bgLayers
	for i, layer in ipairs(layers) do
		if layer[1] == name then
			return i - 1
		end
	end
	return #layers - 1
end

-- Creates one object of the level from its world record.
local function createObject(name, record)
	local definition = blocks()[record.definition]
	local kind = definition.type
	local world = G.objects.world
	if kind == "launcher" then
		launcher = { x = record.x, y = record.y }
		world[name] = { name = name, definition = record.definition, x = record.x, y = record.y, angle = 0 }
		return
	elseif kind == "decoration" then
		-- A picture on a background layer; kept in "world" so that saving the layout keeps it.
		G.createThemeSprite(name, definition.sprite, record.x, record.y, 1, 1, record.angle or 0,
			layerIndex(definition.layer), 0, false)
		world[name] = { name = name, definition = record.definition, x = record.x, y = record.y, angle = record.angle or 0 }
		return
	end
	local material = G.blockTable.materials[definition.material] or {}
	local density = definition.static and 0 or (material.density or 1)
	local friction, restitution = material.friction or 0.5, material.restitution or 0.1
	local z = definition.static and Z.STATIC or (definition.creature and Z.CREATURE or Z.BLOCK)
	if kind == "circle" then
		G.createCircle(name, definition.sprite, record.x, record.y, definition.radius, density, friction, restitution,
			true, false, z)
	elseif kind == "polygon" then
		G.clearVertices()
		for _, v in ipairs(definition.vertices) do
			G.addVertex(v[1], v[2])
		end
		G.createPolygon(name, definition.sprite, record.x, record.y, definition.width, definition.height, density,
			friction, restitution, true, false, z)
		-- Polygons find their picture by sheet; any sprite will do through setSprite.
		G.setSprite(name, definition.sprite)
	else
		G.createBox(name, definition.sprite, record.x, record.y, definition.width, definition.height, density,
			friction, restitution, true, false, z)
	end
	local t = world[name]
	t.definition = record.definition
	t.material = definition.material
	t.damageFactors = definition.damageFactors
	if type(definition.strength) == "number" then
		t.strength = definition.strength
		t.maxStrength = definition.strength
		t.frame = 1
	end
	if type(definition.defence) == "number" then
		t.defence = definition.defence
	end
	G.setMaterial(name, NATIVE_MATERIALS[definition.material] or definition.material)
	if type(record.angle) == "number" and record.angle ~= 0 then
		G.setRotation(name, record.angle)
	end
	if type(definition.texture) == "string" then
		-- Drawn filled with the texture sheet's picture through the sprite's shape.
		G.setTexture(name, definition.texture)
	end
	if definition.wobble then
		G.setObjectParameter(name, PARAMETER.WOBBLE_FACTOR, definition.wobble)
	end
	if definition.creature then
		t.creature = true
		G.setObjectParameter(name, PARAMETER.CREATURE, 1)
		G.setObjectParameter(name, PARAMETER.WOBBLE_FACTOR, 1.5)
		G.setObjectParameter(name, PARAMETER.ANIMATED, 1)       -- chooses its picture each frame
		G.setObjectParameter(name, PARAMETER.CAN_GET_UP, 1)     -- rights itself when tipped over
		G.setObjectParameter(name, PARAMETER.FLIPPED, record.x > launcher.x and 0 or 1)
		creatures[name] = { blink = 1 + 3 * util.random(), sprite = definition.sprite }
		creaturesLeft = creaturesLeft + 1
	end
end

local function createJoints(data)
	if type(data.joints) ~= "table" then
		return
	end
	-- In a fixed order: joints change how the world moves.
	local ordered = {}
	for _, name in ipairs(util.sortedKeys(data.joints)) do
		local joint = data.joints[name]
		joint.name = name
		ordered[#ordered + 1] = joint
		if joint.backAndForth then
			swingingJoints[#swingingJoints + 1] = name
		end
		if type(joint.snapsAt) == "number" then
			snappingJoints[#snappingJoints + 1] = { name = name, object = joint.end2, share = joint.snapsAt }
		end
	end
	G.createJoints(ordered)
	for _, joint in ipairs(ordered) do
		-- Motors of the level run once play begins (see start).
		if util.hasMotor(joint) then
			G.setJointParameters({ name = joint.name, motor = false })
		end
	end
end

-- Builds the level table data (already checked) into the emptied world.
function build(data)
	level = data
	creatures, swingingJoints, snappingJoints, ambient, popups = {}, {}, {}, {}, {}
	creaturesLeft, glassBroken, score, breeze = 0, 0, 0, 0
	G.objects.world = {}
	G.objects.joints = {}
	-- Theme sprites are placed in physics units.
	G.setPhysicsSimulationScale(UNIT)
	G.setTheme(data.theme)
	-- The launcher first, so that the grumblers can face it.
	for name, record in pairs(data.world) do
		if blocks()[record.definition].type == "launcher" then
			createObject(name, record)
		end
	end
	left, right, top = launcher.x - 16, launcher.x + 24, -40
	spanLeft, spanRight = launcher.x - SPAN_BEHIND, launcher.x + SPAN_BEHIND
	for _, name in ipairs(util.sortedKeys(data.world)) do
		local record = data.world[name]
		local definition = blocks()[record.definition]
		if definition.type ~= "launcher" then
			createObject(name, record)
			right = math.max(right, record.x + 24)
			if definition.type ~= "decoration" then
				local halfWidth = math.max(definition.width or 0, definition.height or 0, 2 * (definition.radius or 0)) / 2
				spanRight = math.max(spanRight, record.x + halfWidth + SPAN_AHEAD)
			end
		end
	end
	-- The ground: a static box whose top is the line y = 0; what falls off its ends is lost.
	G.createBox("ground", "", (left + right) / 2, 5, right - left, 10, 0, 0.9, 0, true, false, Z.GROUND)
	G.setMaterial("ground", "immovable")
	G.objects.world.ground.material = "immovable"
	createJoints(data)
	for _, s in ipairs(data.themeSprites or {}) do
		G.createThemeSprite(s.name, s.sprite, s.x, s.y, s.scaleX or 1, s.scaleY or 1, s.angle or 0,
			layerIndex(s.layer), s.spin or 0, s.mirror == true)
	end
	for _, p in ipairs(data.particlesBG or {}) do
		ambient[#ambient + 1] = { system = p.system, rate = p.rate or 1, x = p.x, y = p.y, width = p.width or 0,
			height = p.height or 0, due = 0 }
	end
	G.setLevelLimits(left * UNIT, top * UNIT, right * UNIT, 0)
	-- What saving the layout writes besides the objects and joints.
	local objects = G.objects
	objects.theme = data.theme
	objects.themeSprites = data.themeSprites
	objects.counts = data.counts
	objects.flyerCameraData = data.flyerCameraData
	objects.castleCameraData = data.castleCameraData
	objects.particlesBG = data.particlesBG
end

-- Play begins: contacts count from now on, the settled structure rests until something hits
-- it, and the level's motors run.
function start()
	G.setEditing(false)
	for name, t in pairs(G.objects.world) do
		if t.maxStrength and not t.creature then
			G.setSleeping(name, true)
		end
	end
	if type(level.joints) ~= "table" then
		return
	end
	for _, name in ipairs(util.sortedKeys(level.joints)) do
		local joint = level.joints[name]
		if util.hasMotor(joint) then
			G.setJointParameters({ name = name, motor = true, motorSpeed = joint.motorSpeed or 1 })
		end
	end
end

-- Points shown where something broke, rising. Those of one collapse would cover each other
-- and the grumblers still standing among them: a new one takes the first free place of a few
-- beside and above where it broke, clear of the points shown and of the grumblers (they all
-- rise alike, so they stay apart).
local POPUP_LINE, POPUP_WIDTH = 24, 64   -- world pixels
local POPUP_COLUMNS = { 0, POPUP_WIDTH, -POPUP_WIDTH }

local function popupOverlapsPoints(px, py)
	for _, p in ipairs(popups) do
		if math.abs(p.x - px) < POPUP_WIDTH and math.abs(p.y - py) < POPUP_LINE then
			return true
		end
	end
	return false
end

local function popupOverlapsGrumbler(px, py)
	for name in pairs(creatures) do
		local t = G.objects.world[name]
		local definition = t and blocks()[t.definition]
		if definition and type(t.x) == "number" and type(t.y) == "number" then
			local half = math.max(definition.width or 0, definition.height or 0, 2 * (definition.radius or 0)) * UNIT / 2
			if math.abs(t.x * UNIT - px) < POPUP_WIDTH / 2 + half and math.abs(t.y * UNIT - py) < POPUP_LINE / 2 + half then
				return true
			end
		end
	end
	return false
end

local function popup(x, y, points)
	local px, py = x * UNIT, y * UNIT
	-- Rows a little more than a line apart, so that rounding cannot leave two overlapping; as
	-- many rows as points shown always leave a place free of them.
	local chosen = nil
	for row = 0, #popups + 2 do
		for _, dx in ipairs(POPUP_COLUMNS) do
			local cx, cy = px + dx, py - row * (POPUP_LINE + 1)
			if not popupOverlapsPoints(cx, cy) then
				if not popupOverlapsGrumbler(cx, cy) then
					chosen = { cx, cy }
					break
				end
				chosen = chosen or { cx, cy, covers = true }
			end
		end
		if chosen and not chosen.covers then
			break
		end
	end
	popups[#popups + 1] = { x = chosen[1], y = chosen[2], text = util.number(points), time = 0 }
end

-- The points shown go (the results panel opens over the level).
function clearPopups()
	popups = {}
end

-- Removes a broken or lost object with its joints; broken ones burst and are worth points.
local function destroy(name, t, broken)
	local definition = blocks()[t.definition] or {}
	local x, y = t.x or 0, t.y or 0
	local points = 0
	if broken or t.creature then
		points = definition.points or 0
		local material = G.blockTable.materials[t.material] or {}
		local w = (definition.width or (definition.radius or 1) * 2) * UNIT
		local h = (definition.height or (definition.radius or 1) * 2) * UNIT
		if type(material.particles) == "string" then
			G.particles.addParticles(material.particles, 8, x * UNIT, y * UNIT, w, h, t.angle or 0, false, false)
		end
		G.particles.addParticles("dust", 3, x * UNIT, y * UNIT, w, h, 0, false, false)
		if type(material.breakSound) == "string" then
			ui.sound(material.breakSound, 0.8, 3)
		end
		if t.material == "light" then
			glassBroken = glassBroken + 1
		end
	end
	if t.creature then
		creaturesLeft = creaturesLeft - 1
		creatures[name] = nil
		G.particles.addParticles("stars", 10, x * UNIT, y * UNIT, 30, 30, 0, false, false)
		ui.sound("grumbler_out", 1, 5)
	end
	if points > 0 then
		score = score + points
		popup(x, y, points)
	end
	if t.creature then
		util.event("grumbler " .. name .. " knocked out")
	elseif broken then
		util.event(name .. " broke")
	end
	G.removeJointsFromObject(name)
	G.removeObject(name)
	G.objects.world[name] = nil
end

-- After every physics step: what the contacts broke (or a timer link's countdown) goes.
function removeBrokenObjects()
	local dead = G.deadBlocks
	for name, t in pairs(dead) do
		if type(G.objects.world[name]) == "table" then
			destroy(name, t, true)
		end
		dead[name] = nil
	end
end

-- Two blocks met (inside the physics step: sounds only).
function blocksMet(a, b, impact, hit)
	if impact < 1.5 then
		return
	end
	local t = G.objects.world[a]
	local material = t and G.blockTable.materials[t.material]
	if material and type(material.hitSound) == "string" then
		ui.sound(material.hitSound, impact / 15, 4)
	end
end

-- A block's picture: the frame of its remaining strength.
local function showDamage(name, t)
	local definition = blocks()[t.definition]
	local frames = definition.frames
	if t.creature or type(frames) ~= "table" or type(t.strength) ~= "number" then
		return
	end
	local lost = 1 - t.strength / t.maxStrength
	local frame = util.clamp(1 + math.floor(lost * #frames), 1, #frames)
	if frame ~= t.frame then
		t.frame = frame
		G.setSprite(name, frames[frame])
	end
end

function startAnimation(name, animation)
	local c = creatures[name]
	local t = G.objects.world[name]
	if c and t and animation == "getting_up" then
		c.sprite = blocks()[t.definition].frames[2]
		G.setSprite(name, c.sprite)
	end
end

-- A grumbler's picture each frame: dazed while flung about or badly hurt, else blinking now
-- and then.
function animate(name, speed, direction, dt)
	local c = creatures[name]
	local t = G.objects.world[name]
	if not c or not t then
		return
	end
	local definition = blocks()[t.definition]
	local hurt = type(t.strength) == "number" and t.strength < t.maxStrength * 0.5
	c.blink = c.blink - dt
	local sprite = definition.frames[1]
	if speed > 6 or hurt then
		sprite = definition.frames[2]
	elseif c.blink < 0.15 then
		sprite = definition.blink
		if c.blink <= 0 then
			c.blink = 2 + 3 * util.random()
		end
	end
	if sprite ~= c.sprite then
		c.sprite = sprite
		G.setSprite(name, sprite)
	end
end

-- Each frame of play.
function update(dt)
	G.rotateThemeSprites(dt)
	for _, name in ipairs(swingingJoints) do
		G.checkJointLimits(name)
	end
	-- A breeze sways what hangs on ropes.
	breeze = breeze + dt
	for _, joint in pairs(G.objects.joints) do
		local hanging = type(joint) == "table" and joint.type == JOINT.DISTANCE and G.objects.world[joint.end2]
		if hanging and type(hanging.mass) == "number" and hanging.mass > 0 then
			G.applyForce(joint.end2, math.sin(breeze * 1.3) * hanging.mass * 1.5, 0, hanging.x, hanging.y)
		end
	end
	local world = G.objects.world
	for i = #snappingJoints, 1, -1 do
		local snap = snappingJoints[i]
		local t = world[snap.object]
		if type(G.objects.joints[snap.name]) ~= "table" then
			_G.table.remove(snappingJoints, i)
		elseif t and type(t.strength) == "number" and t.strength < t.maxStrength * snap.share then
			G.destroyJoint(snap.name)
			ui.sound("hit_wood", 0.7, 4)
			_G.table.remove(snappingJoints, i)
		end
	end
	for _, name in ipairs(util.sortedKeys(world)) do
		local t = world[name]
		if t.frozen then
			-- Fell off the level: a grumbler is out, anything else is simply gone.
			destroy(name, t, false)
		elseif t.maxStrength then
			showDamage(name, t)
		end
	end
	for _, a in ipairs(ambient) do
		a.due = a.due + a.rate * dt
		while a.due >= 1 do
			a.due = a.due - 1
			G.particles.addParticles(a.system, 1, a.x * UNIT, a.y * UNIT, a.width * UNIT, a.height * UNIT, 0, true, false)
		end
	end
	for i = #popups, 1, -1 do
		local p = popups[i]
		p.time = p.time + dt
		p.y = p.y - 30 * dt
		if p.time > 1.2 then
			_G.table.remove(popups, i)
		end
	end
end

-- The poses of the objects still in the world, sorted by name: "name x y angle; ...".
function poses()
	local parts = {}
	for _, name in ipairs(util.sortedKeys(G.objects.world)) do
		local t = G.objects.world[name]
		if type(t.mass) == "number" and t.mass > 0 then
			parts[#parts + 1] = _G.string.format("%s %.4f %.4f %.4f", name, t.x, t.y, G.getAngle(name))
		end
	end
	return _G.table.concat(parts, "; ")
end

-- A comet across the sky when a level is cleared: a theme sprite on the sky layer, moved each
-- frame, turned into a star half way, and gone at the far side. (fromX, fromY) is where the
-- view's top-left corner is (units).
local comet = nil

function celebrate(fromX, fromY)
	local layer = layerIndex("sky")
	comet = { x = fromX * 0.02 + 1, y = -26, time = 0, layer = layer, star = false }
	G.createThemeSprite("comet", "spark", comet.x, comet.y, 1.5, 1.5, 0, layer, 4, false)
end

function updateCelebration(dt)
	if not comet then
		return
	end
	comet.time = comet.time + dt
	comet.x = comet.x + 16 * dt
	comet.y = comet.y + 3 * dt
	local grow = 1.5 + comet.time
	G.rotateThemeSprites(dt)
	G.modifyThemeSprite("comet", comet.x, comet.y, grow, grow, comet.time * 4, comet.layer)
	if comet.time > 1 and not comet.star then
		comet.star = true
		G.setThemeSprite("comet", "star_pop", comet.layer)
	end
	if comet.time > 3.5 then
		G.removeThemeSprite("comet", comet.layer)
		comet = nil
	end
end

-- Ropes (distance joints) behind the objects, in world pixels.
function drawRopes()
	for _, joint in pairs(G.objects.joints) do
		if type(joint) == "table" and joint.type == JOINT.DISTANCE then
			local x1, y1, x2, y2 = joint.x1, joint.y1, joint.x2, joint.y2
			if joint.coordType == 2 then
				-- Local anchors: where they are now.
				x1, y1 = G.getWorldPoint(joint.end1, joint.x1, joint.y1)
				x2, y2 = G.getWorldPoint(joint.end2, joint.x2, joint.y2)
			end
			G.drawLine2D(x1 * UNIT, y1 * UNIT, x2 * UNIT, y2 * UNIT, 3, 74, 58, 40, 255)
		end
	end
end

-- Bolts on hinges and sliders, and the points of what broke, over the objects.
function drawOverObjects()
	for _, joint in pairs(G.objects.joints) do
		if type(joint) == "table" and (joint.type == JOINT.HINGE or joint.type == JOINT.SLIDER) then
			G.res.drawSprite("band", joint.x1 * UNIT, joint.y1 * UNIT)
		end
	end
	for _, p in ipairs(popups) do
		ui.text(p.text, p.x, p.y, "small")
	end
end
