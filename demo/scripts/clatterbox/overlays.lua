-- The panels over a level: the pause menu (the back key, or the pause button) and the results
-- when a level ends. Each answers what the player chose: "resume", "restart", "menu", "next",
-- "save" or nil.
local G = gamelua
local math, ipairs = _G.math, _G.ipairs
local util, ui, progress = G.modules.util, G.modules.ui, G.modules.progress

local panel = ui.panel

-- The pause menu.
local pauseButtons = nil

-- The buttons 150 pixels apart, so that their labels (under them) keep apart.
local PAUSE_GAP = 150

local function pauseLayout()
	local cx, cy = ui.width / 2, ui.height / 2
	pauseButtons = {
		ui.button("button_play", cx - PAUSE_GAP, cy + 40),
		ui.button("button_restart", cx, cy + 40),
		ui.button("button_menu", cx + PAUSE_GAP, cy + 40),
		ui.button("button_sound_on", cx + 2 * PAUSE_GAP, cy + 40),
		ui.button("button_save", cx - 2 * PAUSE_GAP, cy + 40),
	}
	pauseButtons[1].choice, pauseButtons[2].choice, pauseButtons[3].choice = "resume", "restart", "menu"
	pauseButtons[4].choice, pauseButtons[5].choice = "sound", "save"
end

function updatePause()
	pauseLayout()
	local b = ui.tappedButton(pauseButtons)
	if not b then
		return nil
	end
	if b.choice == "sound" then
		ui.switchSound()
		return nil
	end
	return b.choice
end

-- What each button of the pause menu does, under it.
local PAUSE_LABELS = { "RESUME", "RESTART", "MENU", "SOUND", "SAVE_LAYOUT" }

function drawPause()
	pauseLayout()
	ui.veil(0.45)
	ui.designSpace()
	local cx, cy = ui.width / 2, ui.height / 2
	-- Wide and tall enough for the labels under the outer buttons.
	panel(cx, cy + 15, 4 * PAUSE_GAP + 220, 250)
	ui.text("PAUSED", cx, cy - 50, "title")
	for i = 1, 3 do
		ui.drawButton(pauseButtons[i])
	end
	ui.drawSoundButton(pauseButtons[4])
	ui.drawButton(pauseButtons[5])
	for i, b in ipairs(pauseButtons) do
		local label = PAUSE_LABELS[i]
		if label == "SOUND" then
			if not ui.hasSoundDevice() then
				label = "NO_SOUND"
			else
				label = G.settings.audioEnabled and "SOUND_ON" or "SOUND_OFF"
			end
		end
		ui.text(label, b.x, cy + 95)
	end
end

-- The results: the score counts up, then the stars appear one by one.
local results = nil
local COUNT_TIME = 1.2     -- seconds the score takes to count up

function openResults(cleared, score, stars, newBest, best, hasNext)
	results = { cleared = cleared, score = score, stars = stars, newBest = newBest, best = best,
		hasNext = hasNext, time = 0, shown = 0, starsShown = 0 }
	util.event("results show the best " .. util.number(best))
	G.clearParticlesNative()
	G.setMenuParticlesScale(ui.scale)
	G.setParticleSystemLimits(0, G.screenWidth or 960)
end

-- Menu, again, and next when there is a next level, in a row centred under the panel.
local function resultButtons()
	local cx, cy = ui.width / 2, ui.height / 2
	local choices = { { "button_menu", "menu" }, { "button_restart", "restart" } }
	if results.cleared and results.hasNext then
		choices[3] = { "button_next", "next" }
	end
	local buttons = {}
	for i, c in ipairs(choices) do
		buttons[i] = ui.button(c[1], cx + (i - (#choices + 1) / 2) * 80, cy + 150)
		buttons[i].choice = c[2]
	end
	return buttons
end

local function starPoint(i)
	return ui.width / 2 + (i - 2) * 84, ui.height / 2 - 40 - (i == 2 and 14 or 0)
end

-- The best score as the panel shows it: the one before this play while the score counts up.
function bestShown()
	if results.newBest and results.time > COUNT_TIME then
		return results.score
	end
	return results.best
end

function updateResults(dt)
	local counting = results.time <= COUNT_TIME
	results.time = results.time + dt
	if counting and results.newBest and results.time > COUNT_TIME then
		util.event("results show a new best " .. util.number(results.score))
	end
	results.shown = math.min(results.score, results.score * results.time / COUNT_TIME)
	-- A star every half second after the count.
	local due = math.floor((results.time - COUNT_TIME) / 0.5) + 1
	if results.starsShown < results.stars and due > results.starsShown then
		results.starsShown = results.starsShown + 1
		local x, y = starPoint(results.starsShown)
		G.particles.addParticles("stars", 14, x * ui.scale, y * ui.scale, 40, 40, 0, false, true)
		ui.sound("star", 0.9, 1)
	end
	G.updateMenuParticlesNative(dt)
	local b = ui.tappedButton(resultButtons())
	return b and b.choice or nil
end

function drawResults()
	ui.veil(0.45)
	ui.designSpace()
	local cx, cy = ui.width / 2, ui.height / 2
	panel(cx, cy + 10, 560, 420)
	ui.text(results.cleared and "LEVEL_CLEARED" or "LEVEL_FAILED", cx, cy - 150, "title")
	for i = 1, 3 do
		local x, y = starPoint(i)
		if i <= results.starsShown then
			-- The newest star grows into place.
			local grow = util.clamp((results.time - COUNT_TIME - (i - 1) * 0.5) * 4, 0.3, 1)
			G.setRenderState(0, 0, ui.scale * grow, ui.scale * grow, 0, 0, 0)
			G.res.drawSprite("star_big", x / grow, y / grow)
			ui.designSpace()
		else
			G.res.drawSprite("star_empty", x, y, "VCENTER", "HCENTER", 64, 64)
		end
	end
	ui.text("SCORE", cx - 10, cy + 40, "small", "VCENTER", "RIGHT")
	ui.text(util.number(results.shown), cx + 10, cy + 40, "title", "VCENTER", "LEFT")
	if results.newBest and results.time > COUNT_TIME then
		ui.text("NEW_BEST", cx, cy + 84)
	else
		ui.text("HIGHSCORE", cx - 10, cy + 84, "small", "VCENTER", "RIGHT")
		ui.text(util.number(results.best), cx + 10, cy + 84, "small", "VCENTER", "LEFT")
	end
	for _, b in ipairs(resultButtons()) do
		ui.drawButton(b)
	end
	G.drawMenuParticlesNative()
end
