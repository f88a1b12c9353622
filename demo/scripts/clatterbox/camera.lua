-- The camera over a level: the middle of the view in physics units (x), its height above the
-- ground (y, units, negative is up) and its zoom. The ground line (y = 0) sits near the bottom
-- of the screen. A physics unit is 20 world pixels; the world scale is screen pixels per world
-- pixel, so a zoom of 1 shows 960 world pixels across a 640-pixel-high screen.
local G = gamelua
local util = G.modules.util

x, y, zoom = 0, 0, 1
targetX, targetY = 0, 0
minZoom, maxZoom = 0.6, 1.4

local GROUND_ROW = 0.86     -- share of the screen height where the ground line is drawn

local topLeftX, topLeftY, worldScale = 0, 0, 1

function place(px, py, z)
	x, y, zoom = px, py, z or zoom
	targetX, targetY = x, y
end

function aim(px, py)
	targetX, targetY = px, py or targetY
end

-- Moves toward the target, takes a pinch's zoom (native code sums it in "zoomLevel") and hands
-- the view to the game object.
function update(dt, rate)
	x = util.approach(x, targetX, rate or 3, dt)
	y = util.approach(y, targetY, rate or 3, dt)
	local pinch = G.zoomLevel or 0
	if pinch ~= 0 then
		zoom = util.clamp(zoom * (1 + pinch), minZoom, maxZoom)
		G.zoomLevel = 0
	end
	apply()
end

function apply()
	local screenWidth, screenHeight = G.screenWidth or 960, G.screenHeight or 640
	worldScale = zoom * screenHeight / 640
	topLeftX = x * 20 - screenWidth / (2 * worldScale)
	topLeftY = y * 20 - screenHeight * GROUND_ROW / worldScale
	-- setWorldScale also tells the application the scale a pinch starts from.
	G.setWorldScale(worldScale)
	G.setMaxWorldScale(maxZoom * screenHeight / 640)
	G.setTopLeft(topLeftX, topLeftY)
end

-- A point of the screen (pixels) in physics units, and back.
function toWorld(sx, sy)
	return (sx / worldScale + topLeftX) / 20, (sy / worldScale + topLeftY) / 20
end

function toScreen(wx, wy)
	return (wx * 20 - topLeftX) * worldScale, (wy * 20 - topLeftY) * worldScale
end

-- Drawing in world pixels from here on (for the launcher, its bands and the aiming dots).
function worldSpace()
	G.setRenderState(-topLeftX, -topLeftY, worldScale, worldScale, 0, 0, 0)
end
