-- The starter game: a stack of crates on the ground and a ball. Tap a crate to knock it out of
-- the world, tap the ball to kick it, tap the sky to drop a new crate there.
--
-- This file runs with the game table as its globals: the engine's functions (createBox,
-- drawGameNative, ...), the tables it publishes (res, cursor, keyReleased, ...) and what this
-- file defines live side by side. The engine calls the functions below by name; docs/scripting.md
-- says when, and which a game must define.

local UNIT = 20           -- pixels per physics unit
local DESIGN_HEIGHT = 640 -- the screen's height that the layout is made for
local GROUND_TOP = 560    -- where the ground starts on a screen of that height, in pixels
local crates = 0          -- crates made so far (their names count up)
local message = "Tap a crate, the ball or the sky"

-- Called once, right after this file has run: the tables the engine writes into during play.
function updateValues()
	objects.world = {}                    -- every physics object's table, by name
	scoreTable = { blocks = { score = 0 } } -- the points the engine adds when objects collide
	changeResolution = true               -- draw at the screen's full resolution (960x640)
	wantedResolution = "FULL"
end

local function addCrate(x, y)
	crates = crates + 1
	local name = "crate_" .. crates
	-- name, sprite, x, y, width, height (physics units, y down), density, friction,
	-- restitution, collisionEnabled, flyer, zOrder
	createBox(name, "crate", x, y, 2, 2, 1, 0.6, 0.1, true, false, 1)
	return name
end

-- Called once at start-up, after updateValues: load the pictures and the font, make the world.
function createStartUpAssets()
	for _, file in _G.ipairs(loadList.sheets) do
		res.createSpriteSheet(imagePath .. "/" .. file)
	end
	for _, file in _G.ipairs(loadList.fonts) do
		res.createBitmapFont(fontPath .. "/" .. file)
	end
	res.useFont("label")
	setBGColor(120, 190, 240)

	-- The ground's top is at y = 0; it is a static box (density 0) that nothing draws for it.
	createBox("ground", "", 24, 2, 48, 4, 0, 0.8, 0, true, false, 0)
	for i = 1, 3 do
		addCrate(24, -1 - (i - 1) * 2)
	end
	createCircle("ball", "ball", 8, -1, 1, 2, 0.5, 0.3, true, false, 1)
	setPhysicsEnabled(true)
end

-- The camera: the world scaled to the screen's height, the ground's top near its bottom.
local function camera()
	local scale = screenHeight / DESIGN_HEIGHT
	return scale, 0, -GROUND_TOP
end

-- A tap at a screen pixel: what lies under it in the world.
local function tapped(screenX, screenY)
	local scale, left, top = camera()
	local x = (screenX / scale + left) / UNIT
	local y = (screenY / scale + top) / UNIT
	local found = getIntersectingObjects({ x = x, y = y, left = -0.05, right = 0.05, down = -0.05, up = 0.05 })
	for _, name in _G.ipairs(found) do
		if name == "ball" then
			applyImpulse("ball", 8, -40, x, y)
			message = "Kicked the ball"
			print("starter: kicked the ball\n")
			return
		elseif _G.string.sub(name, 1, 6) == "crate_" then
			removeObject(name)
			objects.world[name] = nil -- the engine leaves the object's table to the game
			message = "Knocked out " .. name
			print("starter: knocked out " .. name .. "\n")
			return
		end
	end
	if y < -1 then
		local name = addCrate(x, y)
		message = "Dropped " .. name
		print("starter: dropped " .. name .. "\n")
	end
end

-- Every frame, with the frame's time step in seconds.
function update(dt)
	local scale, left, top = camera()
	setWorldScale(scale)
	setTopLeft(left, top)
	if keyReleased.LBUTTON then
		tapped(cursor.x, cursor.y)
	end
end

-- Every frame, after update: the screen is cleared to the background colour already.
function draw()
	local scale = camera()
	drawRect(0.36, 0.62, 0.25, 1, 0, GROUND_TOP * scale, screenWidth, screenHeight, false)
	drawGameNative()
	-- Texts in design pixels: translation 0, 0 and the screen's scale.
	setRenderState(0, 0, scale, scale)
	res.drawString("", message, 20, 20)
end

-- The engine calls these as well; this game has nothing to do in them.
function removeBlocks() end                       -- after every physics step
function blockCollision(a, b, impact, hit) end    -- when two objects start touching
function gamePaused() end                         -- the program goes to the background
function gameResumed() end                        -- and comes back (also at the start)
function enableGameCenter() end                   -- the player signed in to the game service
function hideLoadingInitGameCenter() end          -- and the sign-in has ended
