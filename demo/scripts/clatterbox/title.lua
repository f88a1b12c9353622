-- The title screen: a meadow with a small tower of blocks and grumblers, the launcher with a
-- marble, the title, how to play, the play and sound buttons. The back key ends the game.
-- The scene is drawn from sprites alone, so that the first frame needs no level.
local G = gamelua
local math, ipairs = _G.math, _G.ipairs
local util, ui, progress = G.modules.util, G.modules.ui, G.modules.progress

local clock = 0
local notice = nil          -- a newer version: { version, address }
local buttons = nil

function enter()
	clock = 0
	G.setPhysicsEnabled(false)
	G.setGameOn(false)
	G.setBGColor(95, 168, 224)
end

-- The update service told of a newer version.
function newVersion(version, address)
	notice = { version = version, address = address }
end

local function layout()
	local w, h = ui.width, ui.height
	buttons = {
		play = ui.button("button_play", w / 2, h * 0.58),
		sound = ui.button("button_sound_on", w - 48, h - 48),
	}
	if notice then
		buttons.update = ui.button("button_next", w - 48, 48)
	end
end

function back()
	-- Leaving from the title: the settings are saved before the program ends.
	progress.saveSettings()
	G.requestExit()
end

function update(dt)
	clock = clock + dt
	ui.keepMusic(0.6, dt)
	layout()
	if ui.tapped(buttons.sound) then
		ui.sound("click")
		ui.switchSound()
	elseif notice and ui.tapped(buttons.update) then
		ui.sound("click")
		G.res.openURL(notice.address)
	elseif ui.pointer.released then
		ui.sound("click")
		G.showScreen("menu")
	end
end

-- Tiles a layer sprite across the screen with its bottom on the line y.
local function tile(sprite, y, offset)
	local tileWidth = G.res.getSpriteBounds(sprite)
	if tileWidth <= 0 then
		return
	end
	local x = -(offset % tileWidth)
	while x < ui.width do
		G.res.drawSprite(sprite, x, y, "BOTTOM", "LEFT")
		x = x + tileWidth
	end
end

-- The meadow behind the title; answers the ground line.
function drawMeadow(time)
	local w, h = ui.width, ui.height
	local groundY = h - 96
	-- Stretched from the top-left corner (anchors place a sprite by its own size).
	G.res.drawSprite("sky", 0, 0, "TOP", "LEFT", w, groundY)
	G.res.drawSprite("sun", w * 0.82, h * 0.18)
	G.res.drawSprite("cloud_big", (time * 14) % (w + 320) - 160, h * 0.2)
	G.res.drawSprite("cloud_small", (time * 22 + w * 0.6) % (w + 200) - 100, h * 0.33)
	tile("mountains", groundY - 40, time * 4)
	tile("hills", groundY - 10, time * 8)
	tile("trees", groundY + 4, time * 16)
	G.res.drawSprite("soil", 0, groundY + 60, "TOP", "LEFT", w, h - groundY - 60)
	tile("ground", groundY + 60, time * 16)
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

local function drawScene(groundY)
	local w = ui.width
	local tx = w * 0.72
	for _, block in ipairs(tower) do
		G.res.drawSprite(block[1], tx + block[2], groundY + block[3])
	end
	local blink = (clock % 3) > 2.85
	G.res.drawSprite(blink and "grumbler_big_blink" or "grumbler_big_1", tx, groundY - 150)
	G.res.drawSprite("grumbler_small_1", tx - 55, groundY - 56)
	G.res.drawSprite("grumbler_small_2", tx + 55, groundY - 56)
	local lx = w * 0.16
	G.res.drawCompoSprite("launcher", lx, groundY + 6)
	local bob = math.sin(clock * 3) * 4
	G.res.drawSprite("marble_red", lx, groundY - 84 + bob)
	G.res.drawSprite("marble_blue", lx - 50, groundY - 14)
	G.res.drawSprite("marble_heavy", lx - 90, groundY - 20)
end

function draw()
	layout()
	ui.designSpace()
	local w, h = ui.width, ui.height
	local groundY = drawMeadow(clock)
	drawScene(groundY)
	G.res.drawSprite("title_plate", w / 2, h * 0.17)
	ui.text("TITLE", w / 2, h * 0.17 - 8, "title")
	ui.text("TAGLINE", w / 2, h * 0.17 + 34)
	ui.paragraph("HOW_TO_PLAY", w / 2, h * 0.31, 780)
	ui.drawButton(buttons.play)
	if clock % 1.2 < 0.8 then
		ui.text("TAP_TO_START", w / 2, h * 0.58 + 56)
	end
	ui.drawSoundButton(buttons.sound)
	if notice then
		ui.drawButton(buttons.update)
		ui.text("NEW_VERSION", w - 90, 48, "small", "VCENTER", "RIGHT")
	end
	ui.text("CREDITS_FONT", 12, h - 12, "small", "BOTTOM", "LEFT")
end
