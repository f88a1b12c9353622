-- The level menu: a tile per level of levelList with its stars and best score (locked until the
-- level before has a star), over a small scene (the level "levels/backdrop"), with the
-- game service's buttons when there is one. The back key goes to the title.
local G = gamelua
local math, ipairs, type = _G.math, _G.ipairs, _G.type
local util, ui, progress, camera = G.modules.util, G.modules.ui, G.modules.progress, G.modules.camera

local BACKDROP = "backdrop"
local hasBackdrop = false
local buttons = nil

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
	G.showScreen("title")
end

-- The game service's pages; without a signed-in player, a tap asks to sign in.
local function openService(which)
	if not progress.serviceEnabled then
		ui.startWaiting("signIn")
		G.initGameCenter()
	elseif which == "leaderboards" then
		ui.startWaiting("leaderboards")
		G.showLeaderboards()
	else
		ui.startWaiting("achievements")
		G.showAchievements()
	end
end

function update(dt)
	ui.keepMusic(0.6, dt)
	layout()
	if hasBackdrop then
		G.rotateThemeSprites(dt)
	end
	G.updateMenuParticlesNative(dt)
	if ui.tapped(buttons.back) then
		ui.sound("click")
		back()
		return
	end
	if ui.tapped(buttons.sound) then
		ui.sound("click")
		ui.setAudioEnabled(not G.settings.audioEnabled)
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
		local rows = progress.boardRows()
		for i, row in ipairs(rows) do
			ui.text(util.number(i) .. ". " .. row.name .. "  " .. util.number(row.score), w - 180, h - 150 + (i - 1) * 28,
				"small", "VCENTER", "RIGHT")
		end
		if ui.waiting.signIn or ui.waiting.leaderboards or ui.waiting.achievements then
			ui.text("WAITING", w - 180, h - 50, "small", "VCENTER", "RIGHT")
		end
	end
	G.drawMenuParticlesNative()
end
