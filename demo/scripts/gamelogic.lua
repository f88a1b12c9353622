-- Clatterbox: the game logic. It runs with the game table as its globals; native code calls the
-- functions defined here by name (the frame, drawing, pause and resume, the physics callbacks,
-- the game service's results). The game itself lives in the modules of scripts/clatterbox/,
-- each loaded into a table of its own (modules.<name>) that reaches the game table as "gamelua".
-- The screens are modules with enter, update, draw and back functions; "screen" names the one
-- shown.

-- The game table is these scripts' whole global environment; the standard library is reached
-- through its field _G.
local type, ipairs, pairs, error = _G.type, _G.ipairs, _G.pairs, _G.error

-- The modules in the order they are loaded (later ones may use earlier ones while loading).
local MODULE_NAMES = { "util", "ui", "progress", "camera", "world", "launcher", "overlays", "play",
	"menu", "title" }

modules = {}
for _, name in ipairs(MODULE_NAMES) do
	local file = scriptPath .. "/clatterbox/" .. name .. ".lua"
	loadLuaFileToObject(file, modules, name)
	if type(modules[name]) ~= "table" then
		-- The loader has said why on standard output; without the module there is no game.
		error("the game script " .. file .. " is missing or damaged")
	end
end

local util, ui, progress = modules.util, modules.ui, modules.progress

-- Values that other scripts and the native side read; called once after this file has run.
function updateValues()
	progress.checkSaves()
	progress.checkStarLimits()
	-- The tables that native code writes during play: destroyed blocks, the block score, and
	-- the objects and joints of the level.
	deadBlocks = {}
	scoreTable = { blocks = { score = 0 } }
	objects.world = {}
	objects.joints = {}
	-- A new physics world for every level, so that the same input plays a level the same way.
	setGameParameters({ deterministicPhysics = true })
	-- Native code reads these: the version the update notice asks about, and the resolution.
	gameVersionNumber = "1.0.0"
	changeResolution = true
	wantedResolution = "FULL"
	-- The particle systems, for the menus before the first level has loaded them.
	loadLuaFileToObject(scriptPath .. "/particles.lua", this, "particleTable")
	screen = "title"
	clock = 0
end

-- Loads one file through a function of "res". A file that is missing or damaged stops the
-- start with the loader's message, with the file's name in front where the message lacks it.
local function loadFile(file, load, ...)
	local ok, message = _G.pcall(load, file, ...)
	if not ok then
		message = _G.tostring(message)
		if not _G.string.find(message, file, 1, true) then
			message = file .. ": " .. message
		end
		error(message, 0)
	end
end

-- Loads everything that loadlist.lua names, through the resource table "res".
function createStartUpAssets()
	res.createAudioOutput(2, 16, 44100)
	for _, file in ipairs(loadList.sheets) do
		loadFile(imagePath .. "/" .. file, res.createSpriteSheet)
	end
	for _, file in ipairs(loadList.composites) do
		loadFile(imagePath .. "/" .. file, res.createCompoSpriteSet)
	end
	for _, file in ipairs(loadList.fonts) do
		loadFile(fontPath .. "/" .. file, res.createBitmapFont)
	end
	for _, file in ipairs(loadList.texts) do
		loadFile(localizationPath .. "/" .. file, res.createTextGroupSet, false)
	end
	for _, sound in ipairs(loadList.sounds) do
		loadFile(audioPath .. "/" .. sound.file, res.createAudio, sound.name, sound.stream == true)
	end
	ui.setUpAudio()
	setBGColor(95, 168, 224)
	if not isInFullScreenMode() then
		setFullScreenMode(true)
	end
	enableSmoothZooming(true)
	requestLatestVersionNumber()
	logFlurryEvent("Game started")
	modules.title.enter()
end

-- Switches to another screen; args go to its enter function.
function showScreen(name, a, b)
	screen = name
	modules[name].enter(a, b)
end

-- The frame: native code calls it with the time step in seconds (twice).
function update(dt)
	clock = clock + dt
	ui.beginFrame(dt)
	local current = modules[screen]
	if ui.backPressed() then
		current.back()
	end
	-- The back key may have changed the screen.
	modules[screen].update(dt)
	ui.endFrame(dt)
end

function draw()
	modules[screen].draw()
	ui.drawToast()
end

-- The application goes to the background: sound stops and a level in play pauses.
function gamePaused()
	ui.stopMusic()
	if screen == "play" and isPhysicsEnabled() then
		modules.play.pause()
	end
end

function gameResumed()
	-- The tune starts again from the next frame; a paused level waits for the player.
end

-- Physics callbacks: after every fixed step, and from inside the step for contacts.
function removeBlocks()
	modules.world.removeBrokenObjects()
end

function flyerCollision(flyer, other, impact, damage)
	modules.play.flyerHit(flyer, other, impact, damage)
end

function blockCollision(a, b, impact, hit, legacy)
	modules.world.blocksMet(a, b, impact, hit)
end

-- A creature lying on its side starts to get up; each frame an animated object chooses its
-- picture from its speed.
function setAnimationByName(name, animation)
	modules.world.startAnimation(name, animation)
end

function selectObjectAnimation(name, speed, direction, dt)
	modules.world.animate(name, speed, direction, dt)
end

-- The update service knows a newer version (only when the build names a service).
function latestVersionNumberReceived(latest, address)
	if latest ~= gameVersionNumber then
		modules.title.newVersion(latest, address)
	end
end

-- Results of the game service.
function enableGameCenter()
	progress.serviceChanged(true)
end

function disableGameCenter()
	progress.serviceChanged(false)
end

function hideLoadingInitGameCenter()
	ui.stopWaiting("signIn")
end

function hideLoadingLeaderboards()
	ui.stopWaiting("leaderboards")
end

function hideLoadingAchievements()
	ui.stopWaiting("achievements")
end

function showAchievementPopUp(id)
	progress.achievementShown(id)
end

function setIndicatorPositions()
	-- The game's notices sit in the top middle of the screen whatever the service shows.
end
