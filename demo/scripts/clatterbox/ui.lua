-- The player's side of every screen: the pointer (the first touch), the back key, buttons,
-- texts, sounds and the music, and short notices. Screens are laid out on a design screen
-- 640 pixels high (and as wide as the screen's shape makes it), which designSpace() scales to
-- the real screen.
local G = gamelua
local math, ipairs, type, pairs = _G.math, _G.ipairs, _G.type, _G.pairs
local util = G.modules.util

TEXTS = "TEXTS_BASIC"

-- The design screen: its size, and screen pixels per design pixel.
scale = 1
width, height = 960, 640

-- The pointer in design pixels: down, pressed and released this frame, where it went down.
pointer = { down = false, pressed = false, released = false, x = 0, y = 0, startX = 0, startY = 0 }
local backThisFrame = false
local soundsThisFrame = 0
local musicId = -1

function beginFrame(dt)
	local screenHeight = G.screenHeight or 640
	scale = screenHeight / 640
	width = (G.screenWidth or 960) / scale
	height = 640
	-- Touch counts come with the mouse button only where the platform says so.
	local down
	if G.doesMouseClickSetsTouchCount() then
		down = (G.touchcount or 0) > 0
	else
		down = G.keyHold.LBUTTON == true
	end
	pointer.pressed = G.keyPressed.LBUTTON == true
	pointer.released = G.keyReleased.LBUTTON == true
	pointer.down = down or pointer.pressed
	local cursor = G.cursor
	if type(cursor.x) == "number" and type(cursor.y) == "number" then
		pointer.x, pointer.y = cursor.x / scale, cursor.y / scale
	end
	if pointer.pressed then
		pointer.startX, pointer.startY = pointer.x, pointer.y
	end
	backThisFrame = G.keyPressed.KEY_BACK == true or G.keyPressed.KEY_MENU == true
	soundsThisFrame = 0
end

function endFrame(dt)
	updateToast(dt)
end

function backPressed()
	return backThisFrame
end

-- Drawing in design pixels from here on.
function designSpace()
	G.setRenderState(0, 0, scale, scale, 0, 0, 0)
end

-- Buttons: a round picture of 64 pixels at a point of the design screen.
function button(sprite, x, y)
	return { sprite = sprite, x = x, y = y, radius = 34 }
end

local function inside(b, x, y)
	return math.abs(x - b.x) <= b.radius and math.abs(y - b.y) <= b.radius
end

-- A button is tapped when the pointer went down on it and comes up on it this frame.
function tapped(b)
	return pointer.released and inside(b, pointer.x, pointer.y) and inside(b, pointer.startX, pointer.startY)
end

function drawButton(b)
	local held = pointer.down and inside(b, pointer.x, pointer.y) and inside(b, pointer.startX, pointer.startY)
	G.res.drawSprite(b.sprite, b.x, b.y + (held and 3 or 0))
end

-- The first button of a list that was tapped, with a click, or nil.
function tappedButton(buttons)
	for _, b in ipairs(buttons) do
		if tapped(b) then
			sound("click")
			return b
		end
	end
	return nil
end

-- A text of TEXTS_BASIC by id, or any other text (a number): ids that the set lacks are drawn
-- as they are.
function text(id, x, y, font, vertical, horizontal)
	G.res.useFont(font or "small")
	G.res.drawString(TEXTS, id, x, y, vertical or "VCENTER", horizontal or "HCENTER")
end

-- A text of TEXTS_BASIC broken into lines no wider than maxWidth, centred below y.
local paragraphs = {}
function paragraph(id, x, y, maxWidth, font)
	font = font or "small"
	G.res.useFont(font)
	local key = id .. "/" .. font .. "/" .. maxWidth
	local lines = paragraphs[key]
	if not lines then
		G.clipText(TEXTS, id, maxWidth)
		lines = {}
		for i, line in ipairs(G.clippedText.lines) do
			lines[i] = line
		end
		paragraphs[key] = lines
	end
	local lineHeight = G.res.getFontHeight() + G.res.getFontLeading()
	for i, line in ipairs(lines) do
		G.res.drawString(TEXTS, line, x, y + (i - 1) * lineHeight, "TOP", "HCENTER")
	end
	return #lines * lineHeight
end

-- A sprite scaled to fit a square of size design pixels around (x, y) (its pivot there).
function drawSpriteFitted(sprite, x, y, size)
	local w, h = G.res.getSpriteBounds(sprite)
	local f = size / math.max(w or size, h or size, 1)
	G.setRenderState(0, 0, scale * f, scale * f, 0, 0, 0)
	G.res.drawSprite(sprite, x / f, y / f)
	designSpace()
end

-- The panel picture stretched over a box of the design screen centred on (cx, cy).
function panel(cx, cy, w, h)
	G.res.drawSprite("panel", cx - w / 2, cy - h / 2, "TOP", "LEFT", w, h)
end

-- A dark veil over the whole screen.
function veil(alpha)
	G.drawRect(0, 0, 0, alpha, 0, 0, G.screenWidth or 960, G.screenHeight or 640, false)
end

-- Sounds: a few at most per frame, each on its track (1 the menus, 3 breaking, 4 knocks,
-- 5 the grumblers); track 0 is the music and track 2 the rolling of blocks.
function sound(name, volume, track)
	if G.settings.audioEnabled and soundsThisFrame < 6 then
		soundsThisFrame = soundsThisFrame + 1
		G.res.playAudio(name, util.clamp(volume or 1, 0, 1), false, track or 1)
	end
end

function setUpAudio()
	if not hasSoundDevice() then
		util.event("no sound device: the game is silent")
	end
	G.res.setTrackVolume(0.6, 0)
	if not G.settings.audioEnabled then
		G.res.stopAudioOutput()
	end
end

-- The tune loops while sound is on; its track fades toward the volume asked for.
function keepMusic(volume, dt)
	if not G.settings.audioEnabled then
		return
	end
	if musicId < 0 or not G.res.isAudioPlaying(musicId) then
		musicId = G.res.playAudio("music", 1, true, 0)
	end
	local now = G.res.getTrackVolume(0)
	G.res.setTrackVolume(util.approach(now, volume, 2, dt), 0)
end

function stopMusic()
	G.res.stopAllAudio()
	musicId = -1
end

function setAudioEnabled(on)
	G.settings.audioEnabled = on
	if on then
		G.res.startAudioOutput()
	else
		stopMusic()
		G.res.stopAudioOutput()
	end
	G.modules.progress.saveSettings()
end

-- Whether sound can be heard at all: false when no sound device could be opened (the game
-- then runs silent, whatever the setting says).
function hasSoundDevice()
	return G.res.hasAudioDevice()
end

-- The loudspeaker buttons: sound on or off; without a sound device a notice says there is none
-- and the setting stays as it is (for a run that has one).
function switchSound()
	if not hasSoundDevice() then
		showToast("NO_SOUND_DEVICE", nil, 3)
		return
	end
	setAudioEnabled(not G.settings.audioEnabled)
end

function drawSoundButton(b)
	b.sprite = G.settings.audioEnabled and hasSoundDevice() and "button_sound_on" or "button_sound_off"
	drawButton(b)
end

-- A notice at the top of the screen for a few seconds: a text id (or a text), an icon, and a
-- second line (a text, such as a file's name) under it. Notices given while one shows wait
-- their turn (two achievements of one shot are both read), a few at most; one already shown or
-- waiting is not repeated.
local toast = nil
local waitingToasts = {}
local MAX_WAITING_TOASTS = 4

local function startToast(t)
	toast = t
	util.event("notice " .. _G.tostring(t.id) .. (t.detail and (" " .. t.detail) or ""))
end

function showToast(id, icon, seconds, detail)
	local t = { id = id, icon = icon, time = seconds or 3, detail = detail }
	local function same(other)
		return other and other.id == t.id and other.detail == t.detail
	end
	if same(toast) then
		toast.time = math.max(toast.time, t.time)
		return
	end
	for _, w in ipairs(waitingToasts) do
		if same(w) then
			return
		end
	end
	if not toast then
		startToast(t)
	elseif #waitingToasts < MAX_WAITING_TOASTS then
		waitingToasts[#waitingToasts + 1] = t
	end
end

function updateToast(dt)
	if toast then
		toast.time = toast.time - dt
		if toast.time <= 0 then
			toast = nil
			if #waitingToasts > 0 then
				startToast(_G.table.remove(waitingToasts, 1))
			end
		end
	end
end

function drawToast()
	if not toast then
		return
	end
	designSpace()
	local x = width / 2
	-- As wide as its longest line needs, within the screen.
	G.res.useFont("small")
	local textWidth = G.res.getStringWidth(G.res.getString(TEXTS, toast.id))
	if toast.detail then
		textWidth = math.max(textWidth, G.res.getStringWidth(toast.detail))
	end
	local half = util.clamp(textWidth / 2 + (toast.icon and 60 or 30), 300, width / 2 - 8)
	local bottom = toast.detail and 94 or 64
	G.drawRect(0.16, 0.12, 0.08, 0.8, x - half, 12, x + half, bottom, true)
	if toast.icon then
		G.res.drawSprite(toast.icon, x - half + 30, 38)
	end
	text(toast.id, x + (toast.icon and 16 or 0), 38)
	if toast.detail then
		text(toast.detail, x + (toast.icon and 16 or 0), 68)
	end
end

-- Waiting for the game service: a "..." beside what is loading.
waiting = {}
function startWaiting(what)
	waiting[what] = true
end

function stopWaiting(what)
	waiting[what] = nil
end
