-- What the game keeps of the player's play: the settings and best scores (saved as
-- "settings.lua" and "highscores.lua"), stars from the score limits of "starTable", which
-- levels are open, and what goes to the game service and the analytics.
--
-- highscores[<level key>] = { score = <best score>, stars = <most stars> }
-- settings = { audioEnabled = <bool>, volume = <0..1> }
local G = gamelua
local math, pairs, ipairs, type, tostring, pcall = _G.math, _G.pairs, _G.ipairs, _G.type, _G.tostring, _G.pcall
local util = G.modules.util

serviceEnabled = false

-- The leaderboard category of a board key; nil when the game has no such board, or no
-- leaderboards at all (their file could not be loaded).
local function boardCategory(key)
	local boards = G.leaderboards
	if type(boards) == "table" and type(boards[key]) == "string" then
		return boards[key]
	end
	return nil
end

-- The achievement definitions; none when their file could not be loaded.
local function achievementList()
	return type(G.achievements) == "table" and G.achievements or {}
end

-- Whatever the save files held, the game goes on with tables of the form above.
function checkSaves()
	if type(G.settings) ~= "table" then
		G.settings = {}
	end
	local settings = G.settings
	if type(settings.audioEnabled) ~= "boolean" then
		settings.audioEnabled = true
	end
	if type(settings.volume) ~= "number" then
		settings.volume = 1.0
	end
	if type(G.highscores) ~= "table" then
		G.highscores = {}
	end
	for key, entry in pairs(G.highscores) do
		if type(entry) ~= "table" or type(entry.score) ~= "number" or type(entry.stars) ~= "number" then
			G.highscores[key] = nil
		end
	end
end

-- Saving can fail (a full disk): the game goes on and says so; the old file stays as it was.
local function save(file, table)
	local ok = pcall(G.saveLuaFile, file, table, true)
	if not ok then
		util.report("could not save " .. file)
		G.modules.ui.showToast("SAVE_FAILED", nil, 3)
	end
	return ok
end

function saveSettings()
	return save("settings.lua", "settings")
end

function saveHighscores()
	return save("highscores.lua", "highscores")
end

-- The best score and the most stars of a level (its key in levelList).
function best(key)
	local entry = G.highscores[key]
	if type(entry) == "table" then
		return entry.score, entry.stars
	end
	return 0, 0
end

-- Whether starTable has the three limits of a level key, rising.
local function hasStarLimits(key)
	local limits = type(G.starTable) == "table" and G.starTable[key]
	return type(limits) == "table" and type(limits[1]) == "number" and type(limits[2]) == "number"
		and type(limits[3]) == "number" and limits[1] <= limits[2] and limits[2] <= limits[3]
end

-- Tells the maker (debug log) of every level of levelList without its three star limits: it
-- would give no stars, so the levels after it would never open.
function checkStarLimits()
	for _, level in ipairs(G.levelList) do
		if not hasStarLimits(level.key) then
			util.warn("the level " .. tostring(level.key) .. " has no three rising star limits in " .. G.scriptPath
				.. "/starLimits.lua (" .. tostring(level.key) .. " = { one, two, three }): it gives no stars,"
				.. " so the levels after it stay locked")
		end
	end
end

-- Stars for a score: one for each limit of starTable[key] that it reaches.
function starsFor(key, score)
	local limits = G.starTable[key]
	local stars = 0
	if type(limits) == "table" then
		for i = 1, 3 do
			if type(limits[i]) == "number" and score >= limits[i] then
				stars = i
			end
		end
	end
	return stars
end

function totalStars()
	local total = 0
	for _, entry in pairs(G.highscores) do
		total = total + entry.stars
	end
	return total
end

-- The first level is always open, and a level whose entry in levelList says "open = true" (a
-- level being made); every other one once the level before it has a star.
function isOpen(index)
	if index <= 1 or G.levelList[index].open == true then
		return true
	end
	local _, stars = best(G.levelList[index - 1].key)
	return stars > 0
end

local function reportToService(entry, score, stars, glassBroken)
	if not serviceEnabled then
		return
	end
	if boardCategory(entry.key) then
		G.postHighscore(boardCategory(entry.key), score)
	end
	local total = 0
	for _, e in pairs(G.highscores) do
		total = total + e.score
	end
	if boardCategory("total") then
		G.postHighscore(boardCategory("total"), total)
	end
	for _, achievement in pairs(achievementList()) do
		local id = achievement.id
		local earned = (achievement.rule == "clear")
			or (achievement.rule == "stars" and stars >= 3)
			or (achievement.rule == "glass" and glassBroken >= (achievement.count or 10))
		if earned then
			G.unlockAchievement(id, "")
		end
	end
end

-- A level ended: keeps a better result, reports it, and answers the stars and whether the
-- score is a new best.
function recordResult(entry, score, cleared, glassBroken)
	local stars = cleared and starsFor(entry.key, score) or 0
	local oldScore, oldStars = best(entry.key)
	local newBest = cleared and score > oldScore
	if newBest or stars > oldStars then
		G.highscores[entry.key] = { score = math.max(score, oldScore), stars = math.max(stars, oldStars) }
		saveHighscores()
	end
	if cleared then
		reportToService(entry, score, stars, glassBroken)
	end
	G.levelEventParams = { level = entry.key, score = util.number(score), stars = tostring(stars),
		result = cleared and "cleared" or "failed" }
	G.logFlurryEventWithParams("Level finished", "levelEventParams")
	return stars, newBest
end

-- The game service: signed in or out; its boards and achievements load when signed in.
function serviceChanged(enabled)
	serviceEnabled = enabled
	G.modules.ui.stopWaiting("signIn")
	if enabled then
		requestBoard()
	end
end

-- The boards of the game service, in the order the leaderboards page shows them: each level's
-- (by its key in levelList) and the total.
function boards()
	local list = {}
	for _, level in ipairs(G.levelList) do
		if boardCategory(level.key) then
			list[#list + 1] = { key = level.key, category = boardCategory(level.key) }
		end
	end
	if boardCategory("total") then
		list[#list + 1] = { key = "total", category = boardCategory("total") }
	end
	return list
end

-- Asks the service for the top rows of every board (they arrive in gameCenter.leaderboards).
function requestBoard()
	if serviceEnabled then
		for _, board in ipairs(boards()) do
			G.getLeaderboardScoresForRange(board.category, 1, 3)
		end
	end
end

-- The top rows of a board (its category) as the service gave them: { {name, score}, ... }.
function boardRows(category)
	local rows = {}
	local gameCenter = G.gameCenter
	if not serviceEnabled or type(gameCenter) ~= "table" or type(gameCenter.leaderboards) ~= "table" then
		return rows
	end
	local board = gameCenter.leaderboards[category]
	if type(board) ~= "table" then
		return rows
	end
	for rank = 1, 3 do
		local row = board[rank]
		if type(row) == "table" then
			local name = row.alias
			if type(name) ~= "string" or name == "" then
				name = row.playerID
			end
			rows[#rows + 1] = { name = tostring(name), score = row.score or 0 }
		end
	end
	return rows
end

-- The achievements with their texts and whether the service has them completed, in the order
-- of their definitions: { {text, icon, completed}, ... }.
function achievementRows()
	local rows = {}
	local known = type(G.gameCenter) == "table" and type(G.gameCenter.achievements) == "table" and G.gameCenter.achievements
		or {}
	for _, achievement in ipairs(achievementList()) do
		local state = known[achievement.id]
		rows[#rows + 1] = { text = achievement.text or achievement.id, icon = achievement.icon,
			completed = type(state) == "table" and state.completed == true }
	end
	return rows
end

function achievementShown(id)
	local icon = nil
	for _, achievement in pairs(achievementList()) do
		if achievement.id == id then
			icon = achievement.icon
		end
	end
	-- Our own text for it, else the service's title, else a plain notice.
	local title = "ACHIEVEMENT"
	local gameCenter = G.gameCenter
	if type(gameCenter) == "table" and type(gameCenter.achievements) == "table"
		and type(gameCenter.achievements[id]) == "table" and type(gameCenter.achievements[id].title) == "string"
		and gameCenter.achievements[id].title ~= "" and gameCenter.achievements[id].title ~= id then
		title = gameCenter.achievements[id].title
	end
	for _, achievement in pairs(achievementList()) do
		if achievement.id == id and type(achievement.text) == "string" then
			title = achievement.text
		end
	end
	G.modules.ui.showToast(title, icon, 3)
	G.modules.ui.sound("star")
end
