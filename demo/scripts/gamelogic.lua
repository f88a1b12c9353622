-- Clatterbox: the game logic. It runs with the game table as its globals; native code calls
-- updateValues, createStartUpAssets, update, draw, gamePaused and gameResumed by name.
--
-- For now the game is its title screen: the meadow, a small tower of blocks with grumblers on
-- it, the launcher with a marble, the title and a sound switch. Menus and levels come next;
-- each screen is a table of update and draw functions in "screens", chosen by "screenName".

-- The game table is these scripts' whole global environment; the standard library is reached
-- through its field _G.
local type, ipairs, pairs, tostring = _G.type, _G.ipairs, _G.pairs, _G.tostring
local math, string, table = _G.math, _G.string, _G.table

local TEXTS = "TEXTS_BASIC"

-- Values that other scripts and the native side read; called once after this file has run.
function updateValues()
	if type(settings) ~= "table" then
		settings = {}
	end
	if type(settings.audioEnabled) ~= "boolean" then
		settings.audioEnabled = true
	end
	if type(settings.volume) ~= "number" then
		settings.volume = 1.0
	end
	if type(highscores) ~= "table" then
		highscores = {}
	end
	-- The tables that native code writes during play: destroyed blocks, the block score, and
	-- the objects and joints of the level.
	deadBlocks = {}
	scoreTable = { blocks = { score = 0 } }
	objects.world = objects.world or {}
	objects.joints = objects.joints or {}
	screenName = "title"
	clock = 0
	musicId = -1
end

-- Loads everything that loadlist.lua names, through the resource table "res".
function createStartUpAssets()
	res.createAudioOutput(2, 16, 44100)
	for _, file in ipairs(loadList.sheets) do
		res.createSpriteSheet(imagePath .. "/" .. file)
	end
	for _, file in ipairs(loadList.composites) do
		res.createCompoSpriteSet(imagePath .. "/" .. file)
	end
	for _, file in ipairs(loadList.fonts) do
		res.createBitmapFont(fontPath .. "/" .. file)
	end
	for _, file in ipairs(loadList.texts) do
		res.createTextGroupSet(localizationPath .. "/" .. file)
	end
	for _, sound in ipairs(loadList.sounds) do
		res.createAudio(audioPath .. "/" .. sound.file, sound.name, sound.stream == true)
	end
	if setBGColor then
		setBGColor(0.37, 0.66, 0.88)
	end
end

-- Screen size in pixels, with the size of the landscape screen until the frame publishes it.
local function screenSize()
	return screenWidth or 960, screenHeight or 640
end

-- The first touch of this frame, released: its position, or nil.
local function releasedTouch()
	if keyReleased and keyReleased.LBUTTON and cursor then
		return cursor.x, cursor.y
	end
	return nil
end

local function playSound(name, track)
	if settings.audioEnabled then
		res.playAudio(name, settings.volume, false, track or 1)
	end
end

local function setAudioEnabled(enabled)
	settings.audioEnabled = enabled
	if enabled then
		res.startAudioOutput()
	else
		res.stopAllAudio()
		res.stopAudioOutput()
		musicId = -1
	end
end

-- Keeps the menu tune going while sound is on; a new output starts it from the beginning.
local function keepMusicPlaying()
	if settings.audioEnabled and (musicId < 0 or not res.isAudioPlaying(musicId)) then
		musicId = res.playAudio("music", 0.5 * settings.volume, true, 0)
	end
end

-- The sound switch in the bottom-right corner.
local function soundButtonAt()
	local w, h = screenSize()
	return w - 48, h - 48
end

local function insideButton(x, y, bx, by)
	return x and math.abs(x - bx) < 32 and math.abs(y - by) < 32
end

-- Tiles a layer sprite across the screen with its bottom on the line y.
local function drawLayer(sprite, y, offset)
	local w = screenSize()
	local tile = res.getSpriteBounds(sprite)
	if tile <= 0 then
		return
	end
	local x = -(offset % tile)
	while x < w do
		res.drawSprite(sprite, x, y, "BOTTOM", "LEFT")
		x = x + tile
	end
end

local function drawMeadow()
	local w, h = screenSize()
	local groundY = h - 96
	res.drawSprite("sky", 0, 0, "TOP", "LEFT", w, h)
	res.drawSprite("sun", w * 0.82, h * 0.18)
	res.drawSprite("cloud_big", (clock * 14) % (w + 320) - 160, h * 0.2)
	res.drawSprite("cloud_small", (clock * 22 + w * 0.6) % (w + 200) - 100, h * 0.33)
	drawLayer("mountains", groundY - 40, clock * 4)
	drawLayer("hills", groundY - 10, clock * 8)
	drawLayer("trees", groundY + 4, clock * 16)
	res.drawSprite("soil", 0, groundY + 60, "TOP", "LEFT", w, h - groundY - 60)
	local x = 0
	while x < w do
		res.drawSprite("ground", x, groundY - 4, "TOP", "LEFT")
		x = x + 256
	end
	return groundY
end

-- A little tower on the ground: its blocks are drawn with their pivots at the given points.
local tower = {
	{ "stone_beam_1", 0, -10 },
	{ "wood_square_1", -50, -40 }, { "wood_square_2", 50, -40 },
	{ "glass_plank_1", -50, -70 }, { "glass_plank_1", 50, -70 },
	{ "wood_beam_3", 0, -90 },
	{ "stone_small_1", -20, -110 }, { "stone_small_1", 20, -110 },
	{ "wood_wedge_1", -60, -120 },
}

local function drawTitleScene(groundY)
	local w, h = screenSize()
	local tx = w * 0.72
	for _, block in ipairs(tower) do
		res.drawSprite(block[1], tx + block[2], groundY + block[3])
	end
	local blink = (clock % 3) > 2.85
	res.drawSprite(blink and "grumbler_big_blink" or "grumbler_big_1", tx, groundY - 150)
	res.drawSprite("grumbler_small_1", tx - 55, groundY - 56)
	res.drawSprite("grumbler_small_2", tx + 55, groundY - 56)

	local lx = w * 0.16
	res.drawCompoSprite("launcher", lx, groundY + 6)
	local bob = math.sin(clock * 3) * 4
	res.drawSprite("marble_red", lx, groundY - 84 + bob)
	res.drawSprite("marble_blue", lx - 50, groundY - 14)
	res.drawSprite("marble_heavy", lx - 90, groundY - 20)
end

screens = {}

screens.title = {
	update = function(dt)
		local x, y = releasedTouch()
		if x then
			local bx, by = soundButtonAt()
			if insideButton(x, y, bx, by) then
				setAudioEnabled(not settings.audioEnabled)
			end
			playSound("click")
		end
	end,

	draw = function()
		local w, h = screenSize()
		local groundY = drawMeadow()
		drawTitleScene(groundY)

		res.drawSprite("title_plate", w / 2, h * 0.22, "VCENTER", "HCENTER")
		res.useFont("title")
		res.drawString(TEXTS, "TITLE", w / 2, h * 0.22 - 8, "VCENTER", "HCENTER")
		res.useFont("small")
		res.drawString(TEXTS, "TAGLINE", w / 2, h * 0.22 + 34, "VCENTER", "HCENTER")
		if clock % 1.2 < 0.8 then
			res.drawString(TEXTS, "TAP_TO_START", w / 2, h * 0.5, "VCENTER", "HCENTER")
		end

		local bx, by = soundButtonAt()
		res.drawSprite(settings.audioEnabled and "button_sound_on" or "button_sound_off", bx, by)
		res.drawString(TEXTS, "CREDITS_FONT", 12, h - 12, "BOTTOM", "LEFT")
	end,
}

-- The frame: native code calls it with the time step in seconds.
function update(dt)
	clock = clock + dt
	keepMusicPlaying()
	screens[screenName].update(dt)
end

function draw()
	screens[screenName].draw()
end

function gamePaused()
	res.stopAllAudio()
	musicId = -1
end

function gameResumed()
	-- The tune starts again from the next frame (keepMusicPlaying).
end
