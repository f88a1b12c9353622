-- A level in play. It goes through these states:
--   intro    the camera shows the whole level while it settles (contacts do no damage yet),
--            then glides to the launcher
--   aim      the next marble waits in the launcher for the player's drag
--   flight   the marble flies and the camera follows it (one tap gives the blue and the heavy
--            marble their trick)
--   settle   the world comes to rest; then the next marble, or the end of the level
--   results  the score and the stars
-- The back key (or the pause button) pauses any of them but the results. While aiming and
-- settling, a drag that does not start on the marble pans the view; the wheel or a pinch zooms.
local G = gamelua
local math, ipairs, pairs, type, tostring, tremove = _G.math, _G.ipairs, _G.pairs, _G.type, _G.tostring,
	_G.table.remove
local util, ui, progress = G.modules.util, G.modules.ui, G.modules.progress
local camera, world, launcher, overlays = G.modules.camera, G.modules.world, G.modules.launcher, G.modules.overlays

local UNIT = util.UNIT
local BONUS_PER_MARBLE = 10000
local PAN_THRESHOLD = 6         -- design pixels a drag must go before it pans the view

state = "none"
paused = false
index = 0                 -- the level's place in levelList
entry = nil               -- its levelList entry
shotsLeft = {}            -- the definitions of the marbles still to launch, in order
flight = nil              -- the marble in the air
local stateTime = 0
local calmTime = 0
local shots = 0
local bonus = 0
local pauseButton = nil
local panDrag = nil       -- the player's drag of the view: where it began and the camera then
local panned = false      -- the player moved the view: the aiming view waits for the next marble

local function setState(name)
	state = name
	stateTime = 0
	calmTime = 0
	if name == "aim" then
		panned = false
		camera.reach = nil
		-- The next marble goes into the sling.
		launcher.load("marble_" .. (shots + 1), G.blockTable.blocks[shotsLeft[1]])
		util.event("marble " .. (shots + 1) .. " ready")
	end
end

local function cameraData(key, default)
	local data = world.level[key]
	if type(data) ~= "table" then
		return default, 0, 1
	end
	return data.x or default, data.y or 0, data.scale or 1
end

-- Loads level number i of levelList and builds it. On a missing or damaged level file it says
-- which file, and the menu stays.
function enter(i)
	index = i
	entry = G.levelList[i]
	local file = G.levelPath .. "/" .. entry.file
	if not G.checkForLuaFile(file .. ".lua") then
		return failed("the level file " .. file .. ".lua is missing")
	end
	G.clearParticlesNative()
	G.deadBlocks = {}
	G.scoreTable = { blocks = { score = 0 } }
	G.loadedObjects = nil
	G.loadLevel(file)
	local data = G.loadedObjects
	if type(data) ~= "table" then
		G.printGlobals()
		return failed("the level file " .. file .. ".lua is damaged (it could not be read as a shipped level)")
	end
	local problem = world.check(data)
	if problem then
		return failed("the level file " .. file .. ".lua cannot be played: " .. problem)
	end
	if not loadThemeSheet(data.theme) then
		return false
	end
	world.build(data)
	shotsLeft = {}
	for i, flyer in ipairs(data.counts) do
		shotsLeft[i] = flyer
	end
	flight, shots, bonus = nil, 0, 0
	paused = false
	launcher.reset()
	G.setPhysicsEnabled(true)
	G.enableInGameParticlesNative(true)
	G.setGameOn(true)
	if G.iAdsSupported then
		G.disableiAds()
	end
	G.zoomLevel = 0
	-- The whole level first, so that the player sees every grumbler; then the launcher.
	camera.setSpan(world.spanLeft, world.spanRight)
	camera.showAll()
	camera.apply()
	panDrag, panned = nil, false
	pauseButton = ui.button("button_pause", ui.width - 50, 50)
	G.logFlurryEventWithParam("Level started", "level", entry.key)
	util.event("level " .. entry.key .. " started")
	setState("intro")
	return true
end

-- The sheets of themes loaded so far (start-up loads the others).
local themeSheetsLoaded = {}

-- Loads the sheet that the theme needs when start-up did not; false (back to the menu, with the
-- file named) when it is missing or damaged.
function loadThemeSheet(theme)
	local sheet = G.loadList.themeSheets and G.loadList.themeSheets[theme]
	if not sheet or themeSheetsLoaded[sheet] then
		return true
	end
	local path = G.imagePath .. "/" .. sheet
	if not _G.pcall(G.res.createSpriteSheet, path) then
		failed("the data file " .. path .. " is missing or damaged")
		return false
	end
	themeSheetsLoaded[sheet] = true
	return true
end

function failed(why)
	util.report(why)
	ui.showToast("LEVEL_BROKEN", nil, 4)
	G.showScreen("menu")
	return false
end

local function currentFlyer()
	return G.blockTable.blocks[shotsLeft[1]]
end

local function aimCamera()
	if not panned then
		camera.aim(cameraData("flyerCameraData", world.launcher.x + 10))
	end
end

-- A drag that does not hold the marble pans the view sideways.
local function updatePan()
	local pointer = ui.pointer
	if pointer.pressed and not launcher.dragging then
		panDrag = { x = pointer.x, cameraX = camera.x }
	end
	if not panDrag then
		return
	end
	if not pointer.down or launcher.dragging then
		panDrag = nil
		return
	end
	local moved = pointer.x - panDrag.x
	if panned or math.abs(moved) > PAN_THRESHOLD then
		panned = true
		camera.panTo(panDrag.cameraX - moved * ui.scale / camera.pixelsPerUnit())
	end
end

local function launch(x, y, vx, vy)
	local flyer = currentFlyer()
	shots = shots + 1
	local name = "marble_" .. shots
	local t = G.objects.world[name]
	t.definition = shotsLeft[1]
	t.material = flyer.material
	t.damageFactors = flyer.damageFactors
	G.setMaterial(name, "character")
	G.setObjectParameter(name, util.PARAMETER.WOBBLE_FACTOR, 1)   -- squashes when it hits
	launcher.release(name, vx, vy)
	tremove(shotsLeft, 1)
	G.startNewTrajectory()
	G.addPuffToTrajectory(1, x * UNIT, y * UNIT)
	flight = { name = name, flyer = flyer, time = 0, lastX = x, lastY = y, hit = false, trick = false, slow = 0 }
	panned, panDrag = false, nil
	-- The camera may follow the marble past the last block, to where it is lost.
	camera.reach = world.right
	ui.sound("launch", 1, 1)
	util.event(_G.string.format("marble %d (%s) launched at %.2f %.2f", shots, t.definition, vx, vy))
	setState("flight")
end

-- The blue marble dashes ahead; the heavy one thumps everything around it.
local function trick()
	local name = flight.name
	local t = G.objects.world[name]
	flight.trick = true
	G.addPuffToTrajectory(1, t.x * UNIT, t.y * UNIT)
	if flight.flyer.trick == "dash" then
		local vx, vy = t.xVel or 0, t.yVel or 0
		G.applyImpulse(name, vx * t.mass * 0.6, vy * t.mass * 0.6, t.x, t.y)
		ui.sound("launch", 0.7, 1)
	elseif flight.flyer.trick == "thump" then
		local near = G.getIntersectingObjects({ x = t.x, y = t.y, left = -4, right = 4, down = -4, up = 4 })
		for _, other in ipairs(near) do
			local o = G.objects.world[other]
			if other ~= name and other ~= "ground" and o and type(o.mass) == "number" and o.mass > 0 then
				-- Pushed at its point nearest the marble, so that it turns as well as flies.
				local definition = G.blockTable.blocks[o.definition]
				local halfW = (definition.width or definition.radius * 2) / 2
				local halfH = (definition.height or definition.radius * 2) / 2
				local lx, ly = G.getLocalPoint(other, t.x, t.y)
				local px, py = G.getWorldPoint(other, util.clamp(lx, -halfW, halfW), util.clamp(ly, -halfH, halfH))
				local dx, dy = px - t.x, py - t.y
				local d = math.max(0.5, math.sqrt(dx * dx + dy * dy))
				local push = 40 / d
				G.applyImpulse(other, dx / d * push * o.mass, dy / d * push * o.mass, px, py)
				if type(o.strength) == "number" then
					o.strength = o.strength - 8 / d
					if o.strength <= 0 then
						G.deadBlocks[other] = o
					end
				end
			end
		end
		-- A shock: a ring the size of its reach, dust and pebbles, a boom and the view shaking.
		G.particles.addParticles("shockwave", 1, t.x * UNIT, t.y * UNIT, 0, 0, 0, false, false)
		G.particles.addParticles("dust", 20, t.x * UNIT, t.y * UNIT, 160, 160, 0, false, false)
		G.particles.addParticles("pebbles", 10, t.x * UNIT, t.y * UNIT, 60, 60, 0, false, false)
		camera.shake(0.5, 0.45)
		ui.sound("thump", 1, 3)
	end
end

-- From inside the physics step: the marble met something.
function flyerHit(flyerName, other, impact, damage)
	if flight and flight.name == flyerName then
		flight.hit = true
	end
	local t = G.objects.world[other]
	local material = t and G.blockTable.materials[t.material]
	if material and type(material.hitSound) == "string" and impact > 1 then
		ui.sound(material.hitSound, impact / 20, 4)
	end
end

-- Whether the marble in the air is done: at rest, lost, or flying too long.
local function flightOver(dt)
	local t = G.objects.world[flight.name]
	if not t then
		return true
	end
	flight.time = flight.time + dt
	if t.x < world.left or t.x > world.right or flight.time > 12 then
		return true
	end
	if flight.time > 0.5 and G.getVelocity(flight.name) < 0.8 and math.abs(G.getAngularVelocity(flight.name)) < 1 then
		flight.slow = flight.slow + dt
	else
		flight.slow = 0
	end
	return flight.slow > 0.8
end

local function endFlight()
	local t = G.objects.world[flight.name]
	if t then
		G.particles.addParticles("dust", 6, t.x * UNIT, t.y * UNIT, 30, 30, 0, false, false)
		G.removeObject(flight.name)
		G.objects.world[flight.name] = nil
	end
	flight = nil
	setState("settle")
end

function totalScore()
	return world.score + G.scoreTable.blocks.score + bonus
end

local function finish(cleared)
	if cleared then
		bonus = #shotsLeft * BONUS_PER_MARBLE
	end
	local score = totalScore()
	-- The panel shows the best before this play until its score has counted up.
	local best = progress.best(entry.key)
	local stars, newBest = progress.recordResult(entry, score, cleared, world.glassBroken)
	util.event(_G.string.format("level %s %s with %s points and %d stars", entry.key, cleared and "cleared" or "failed",
		util.number(score), stars))
	util.event("poses: " .. world.poses())
	if cleared then
		world.celebrate(camera.toWorld(0, 0))
	end
	world.clearPopups()
	G.setPhysicsEnabled(false)
	G.setGameOn(false)
	overlays.openResults(cleared, score, stars, newBest, best, G.levelList[index + 1] ~= nil)
	setState("results")
end

function pause()
	if state ~= "results" and state ~= "none" and not paused then
		paused = true
		G.setPhysicsEnabled(false)
		util.event("paused with " .. util.number(totalScore()) .. " points; poses: " .. world.poses())
	end
end

local function resume()
	paused = false
	G.setPhysicsEnabled(true)
end

function back()
	if state == "results" then
		G.showScreen("menu")
	elseif paused then
		resume()
	else
		pause()
	end
end

local function leave(choice)
	G.setPhysicsEnabled(false)
	G.setGameOn(false)
	G.clearParticlesNative()
	if choice == "restart" then
		enter(index)
	elseif choice == "next" then
		if progress.isOpen(index + 1) then
			enter(index + 1)
		else
			G.showScreen("menu")
		end
	else
		G.showScreen("menu")
	end
end

-- Writes the layout as it stands now as a plain level file "levels/saved_<key>.lua" in the
-- app-data folder (for making levels: see the README). The marbles are left out: the level
-- gives them from "counts", and the ground, which the game makes for every level.
local function saveLayout()
	local folder = G.levelPath
	if not G.checkDirectory(folder) then
		G.createDirectory(folder)
	end
	local file = "saved_" .. entry.key
	local name = folder .. "/" .. file
	local objects = G.objects
	local whole = objects.world
	local layout = {}
	for key, t in pairs(whole) do
		local definition = type(t) == "table" and G.blockTable.blocks[t.definition or ""]
		if type(definition) == "table" and not definition.flyer then
			layout[key] = t
		end
	end
	objects.world = layout
	-- A level names its own file (written where the level writer takes the name).
	objects.filename = file .. ".lua"
	local saved = _G.pcall(G.saveLevel, name)
	objects.world = whole
	if saved then
		util.report("the layout was saved as " .. name .. ".lua in the app-data folder")
		ui.showToast("LAYOUT_SAVED", nil, 4, name .. ".lua")
	else
		util.report("could not save the layout as " .. name .. ".lua")
		ui.showToast("SAVE_FAILED", nil, 3)
	end
end

local function updatePlay(dt)
	stateTime = stateTime + dt
	world.update(dt)
	if state == "intro" then
		if stateTime > 1.2 then
			aimCamera()
		end
		if stateTime > 2.2 or (stateTime > 0.3 and ui.pointer.released) then
			world.start()
			setState("aim")
		end
	elseif state == "aim" then
		local x, y, vx, vy = launcher.aimWith(currentFlyer(), "marble_" .. (shots + 1))
		if x then
			launch(x, y, vx, vy)
			return
		end
		updatePan()
		aimCamera()
	elseif state == "flight" then
		local t = G.objects.world[flight.name]
		if t then
			-- A little ahead of the marble, so that what it will meet comes into view.
			camera.aim(t.x + util.clamp((t.xVel or 0) * 0.25, -4, 6))
			local dx, dy = t.x - flight.lastX, t.y - flight.lastY
			if not flight.hit and dx * dx + dy * dy > 0.8 then
				G.addToTrajectory(1, t.x * UNIT, t.y * UNIT)
				flight.lastX, flight.lastY = t.x, t.y
			end
			if ui.pointer.pressed and not flight.trick and not flight.hit and flight.flyer.trick then
				trick()
			end
		end
		if flightOver(dt) then
			endFlight()
		end
	elseif state == "settle" then
		updatePan()
		if not G.hasMovingObjects then
			calmTime = calmTime + dt
		else
			calmTime = 0
		end
		local calm = calmTime > 0.6 or stateTime > 6
		if world.creaturesLeft <= 0 and (calm or stateTime > 2.5) then
			finish(true)
		elseif calm then
			if #shotsLeft == 0 then
				finish(false)
			else
				setState("aim")
			end
		end
	end
end

function update(dt)
	pauseButton.x = ui.width - 50
	if state == "results" then
		world.updateCelebration(dt)
		local choice = overlays.updateResults(dt)
		if choice then
			leave(choice)
		end
		-- The wheel does not zoom the level behind the panel.
		camera.dropZoom()
		camera.update(dt)
		return
	end
	if paused then
		camera.dropZoom()
		local choice = overlays.updatePause()
		if choice == "resume" then
			resume()
		elseif choice == "save" then
			saveLayout()
		elseif choice then
			leave(choice)
		end
		camera.apply()
		return
	end
	if ui.tapped(pauseButton) then
		ui.sound("click")
		pause()
		return
	end
	updatePlay(dt)
	camera.update(dt, state == "flight" and 5 or 3)
	ui.keepMusic(0.25, dt)
end

-- The marbles still to come, lined up on the ground behind the launcher.
local function drawWaitingMarbles()
	local first = state == "aim" and 2 or 1
	local x = world.launcher.x - 2.2
	for i = first, #shotsLeft do
		local flyer = G.blockTable.blocks[shotsLeft[i]]
		G.res.drawSprite(flyer.sprite, (x - flyer.radius) * UNIT, -flyer.radius * UNIT)
		x = x - flyer.radius * 2 - 0.4
	end
end

local function drawHud()
	ui.designSpace()
	ui.text("SCORE", 24, 36, "small", "VCENTER", "LEFT")
	ui.text(util.number(totalScore()), 24, 76, "title", "VCENTER", "LEFT")
	local bestScore = state == "results" and overlays.bestShown() or progress.best(entry.key)
	ui.text("HIGHSCORE", 24, 116, "small", "VCENTER", "LEFT")
	ui.text(util.number(bestScore), 100, 116, "small", "VCENTER", "LEFT")
	if state ~= "results" and not paused then
		ui.drawButton(pauseButton)
	end
	if state == "intro" then
		ui.text(G.res.getString(ui.TEXTS, "LEVEL") .. " " .. index, ui.width / 2, 140, "title")
	end
end

function draw()
	G.drawBackgroundNative()
	G.drawLevelParticlesNative(1)
	camera.worldSpace()
	world.drawRopes()
	launcher.drawBack(state == "aim" and currentFlyer() or nil)
	drawWaitingMarbles()
	G.drawGameNative()
	camera.worldSpace()
	launcher.drawFront(state == "aim" and currentFlyer() or nil)
	world.drawOverObjects()
	G.drawForegroundNative()
	G.drawLevelParticlesNative(2)
	drawHud()
	if state == "results" then
		overlays.drawResults()
	elseif paused then
		overlays.drawPause()
	end
end
