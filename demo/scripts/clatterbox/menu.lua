-- The level menu: a tile per level of levelList with its stars and best score (locked until the
-- level before has a star), over a small scene (the level "levels/backdrop"), with the
-- game service's buttons when there is one: they open the service's leaderboards and
-- achievements on a page of the game's own, drawn from what the service tells the game (the
-- table "gameCenter"). The back key closes that page, or goes to the title.
local G = gamelua
local math, ipairs, type = _G.math, _G.ipairs, _G.type
local util, ui, progress, camera = G.modules.util, G.modules.ui, G.modules.progress, G.modules.camera

local BACKDROP = "backdrop"
local hasBackdrop = false
local buttons = nil
local page = nil            -- the service's page shown: "leaderboards", "achievements" or nil

-- The scene behind the menu, built like a level but never played.
local function loadBackdrop()
	G.deadBlocks = {}
	G.scoreTable = { blocks = { score = 0 } }
	G.loadedObjects = nil
	G.loadLevel(G.levelPath .. "/" .. BACKDROP)
	local data = G.loadedObjects
	local file = G.levelPath .. "/" .. BACKDROP .. ".lua"
	local problem = "it is missing or damaged"
	if type(data) == "table" then
		problem = G.modules.world.check(data)
	end
	hasBackdrop = problem == nil
	if not hasBackdrop then
		util.report("the menu goes on without its scene: the level file " .. file .. " cannot be shown: " .. problem)
		return
	end
	G.modules.world.build(data)
	G.modules.world.start()
	camera.setSpan(nil)
	camera.place(data.castleCameraData.x, data.castleCameraData.y or 0, data.castleCameraData.scale or 1)
	camera.apply()
end

function enter()
	G.setPhysicsEnabled(false)
	G.setGameOn(false)
	G.clearParticlesNative()
	-- The scene stands still: particles of the menu are screen particles, which the world's
	-- particle step would drop.
	loadBackdrop()
	G.setParticleSystemLimits(0, G.screenWidth or 960)
	G.setMenuParticlesScale(ui.scale)
	page = nil
	if G.iAdsSupported then
		G.enableiAds()
	end
	progress.requestBoard()
	for _, level in ipairs(G.levelList) do
		local score, stars = progress.best(level.key)
		util.event(_G.string.format("best of %s: %s points, %d stars", level.key, util.number(score), stars))
	end
end

local function layout()
	local w, h = ui.width, ui.height
	buttons = { back = ui.button("button_back", 50, 50), sound = ui.button("button_sound_on", w - 50, 50) }
	local count = #G.levelList
	local gap = 150
	buttons.levels = {}
	for i = 1, count do
		local b = ui.button("level_tile", w / 2 + (i - (count + 1) / 2) * gap, h * 0.42)
		b.radius = 40
		b.level = i
		buttons.levels[i] = b
	end
	if G.gameCenterSupported then
		buttons.leaderboards = ui.button("button_trophy", w - 50, h - 50)
		buttons.achievements = ui.button("button_medal", w - 130, h - 50)
	end
end

function back()
	if page then
		page = nil
	else
		G.showScreen("title")
	end
end

-- A page of the game service; without a signed-in player it asks to sign in first (the page
-- fills in when the service answers).
local function openService(which)
	page = which
	if not progress.serviceEnabled then
		ui.startWaiting("signIn")
		G.initGameCenter()
	else
		progress.requestBoard()
	end
end

function update(dt)
	ui.keepMusic(0.6, dt)
	layout()
	if hasBackdrop then
		G.rotateThemeSprites(dt)
	end
	G.updateMenuParticlesNative(dt)
	if page then
		-- A tap anywhere closes the page.
		if ui.pointer.released then
			ui.sound("click")
			page = nil
		end
		return
	end
	if ui.tapped(buttons.back) then
		ui.sound("click")
		back()
		return
	end
	if ui.tapped(buttons.sound) then
		ui.sound("click")
		ui.switchSound()
		return
	end
	if buttons.leaderboards and ui.tapped(buttons.leaderboards) then
		ui.sound("click")
		openService("leaderboards")
		return
	end
	if buttons.achievements and ui.tapped(buttons.achievements) then
		ui.sound("click")
		openService("achievements")
		return
	end
	for i, b in ipairs(buttons.levels) do
		if ui.tapped(b) then
			if progress.isOpen(i) then
				ui.sound("click")
				G.showScreen("play", i)
			else
				ui.sound("hit_stone", 0.6)
				G.particles.addParticles("dust", 6, b.x * ui.scale, b.y * ui.scale, 60, 60, 0, false, true)
				-- How to open it: a star on the level before.
				ui.showToast(G.res.getString(ui.TEXTS, "LEVEL_LOCKED") .. " " .. util.number(i - 1), nil, 3)
			end
			return
		end
	end
end

local function drawScene()
	if not hasBackdrop then
		G.setBGColor(95, 168, 224)
		return
	end
	-- The theme's background layers one by one, without parallax (the menu's view does not
	-- move), the scene, and the ground in front.
	local theme = G.blockTable.themes[G.modules.world.level.theme]
	for i = 0, #theme.bgLayers - 1 do
		G.drawLayer(i)
	end
	camera.worldSpace()
	G.modules.launcher.drawBack()
	G.modules.launcher.drawFront(nil)
	G.drawGameNative()
	G.drawForegroundNative()
end

local function drawTile(b)
	local open = progress.isOpen(b.level)
	local score, stars = progress.best(G.levelList[b.level].key)
	b.sprite = open and "level_tile" or "level_locked"
	ui.drawButton(b)
	if open then
		ui.text(util.number(b.level), b.x, b.y - 4, "title")
		for s = 1, 3 do
			G.res.drawSprite(s <= stars and "star_full" or "star_empty", b.x + (s - 2) * 30, b.y + 58)
		end
		if score > 0 then
			ui.text(util.number(score), b.x, b.y + 92)
		end
	end
end

function draw()
	drawScene()
	layout()
	ui.designSpace()
	local w, h = ui.width, ui.height
	G.drawTexturedRect("rock_texture", 0, 0, w * ui.scale, 100 * ui.scale, false)
	ui.designSpace()
	ui.text("LEVEL_SELECT", w / 2, 50, "title")
	ui.drawButton(buttons.back)
	ui.drawSoundButton(buttons.sound)
	for _, b in ipairs(buttons.levels) do
		drawTile(b)
	end
	ui.text("STARS", 24, h - 40, "small", "VCENTER", "LEFT")
	ui.text(util.number(progress.totalStars()) .. " / " .. util.number(3 * #G.levelList), 110, h - 40, "small", "VCENTER", "LEFT")
	if buttons.leaderboards then
		ui.drawButton(buttons.leaderboards)
		ui.drawButton(buttons.achievements)
	end
	G.drawMenuParticlesNative()
	if page then
		drawPage()
	end
end

-- The line of a leaderboard page for a board: its name and its best row.
local function boardLine(board, y, left, right)
	local name = board.key == "total" and G.res.getString(ui.TEXTS, "ALL_LEVELS")
		or G.res.getString(ui.TEXTS, "LEVEL") .. " " .. util.number(levelIndex(board.key))
	ui.text(name, left, y, "small", "VCENTER", "LEFT")
	local rows = progress.boardRows(board.category)
	if #rows == 0 then
		ui.text("NO_SCORE", right, y, "small", "VCENTER", "RIGHT")
	else
		ui.text(rows[1].name .. "   " .. util.number(rows[1].score), right, y, "small", "VCENTER", "RIGHT")
	end
end

-- The place of a level key in levelList.
function levelIndex(key)
	for i, level in ipairs(G.levelList) do
		if level.key == key then
			return i
		end
	end
	return 0
end

-- The service's leaderboards or achievements, over the menu.
function drawPage()
	ui.veil(0.5)
	ui.designSpace()
	local cx, cy = ui.width / 2, ui.height / 2
	local left, right = cx - 330, cx + 330
	ui.panel(cx, cy, 740, 440)
	ui.text(page == "leaderboards" and "LEADERBOARDS" or "ACHIEVEMENTS", cx, cy - 170, "title")
	local y = cy - 100
	if not progress.serviceEnabled then
		ui.text(ui.waiting.signIn and "SIGNING_IN" or "SERVICE_OFF", cx, y)
	elseif page == "leaderboards" then
		for _, board in ipairs(progress.boards()) do
			boardLine(board, y, left, right)
			y = y + 40
		end
	else
		for _, row in ipairs(progress.achievementRows()) do
			if row.icon then
				ui.drawSpriteFitted(row.icon, left + 16, y, 32)
			end
			ui.text(row.text, left + 44, y, "small", "VCENTER", "LEFT")
			ui.text(row.completed and "DONE" or "NOT_YET", right, y, "small", "VCENTER", "RIGHT")
			y = y + 48
		end
	end
	ui.text("TAP_TO_CLOSE", cx, cy + 180)
end
