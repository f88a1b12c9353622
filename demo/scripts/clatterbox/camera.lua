-- The camera over a level: the middle of the view in physics units (x), its height above the
-- ground (y, units, negative is up) and its zoom. The ground line (y = 0) sits near the bottom
-- of the screen. The world scale is screen pixels per world pixel, so a zoom of 1 shows 960
-- world pixels across a 640-pixel-high screen.
--
-- In a level the view keeps inside the level's span (from behind the launcher to past the last
-- block), and the smallest zoom shows the whole span: zoomed out fully, launcher and structure
-- are on the screen together. The player zooms with the wheel or a pinch (native code sums it
-- in "zoomLevel"); that zoom then holds for the rest of the level.
local G = gamelua
local math = _G.math
local util = G.modules.util
local UNIT = util.UNIT

x, y, zoom = 0, 0, 1
targetX, targetY, targetZoom = 0, 0, 1
minZoom, maxZoom = 0.6, 1.4
spanLeft, spanRight = nil, nil   -- the level's span (units); nil: the view goes anywhere
reach = nil                      -- a farther right end while following a shot
userZoomed = false

local GROUND_ROW = 0.86     -- share of the screen height where the ground line is drawn
local FLOOR_ZOOM = 0.3      -- the least zoom, however long a level is
local SHAKE_RATE = 40       -- how fast a shake swings (radians per second)

local topLeftX, topLeftY, worldScale = 0, 0, 1
local shakeTime, shakeLength, shakeSize = 0, 0, 0

-- Physics units across the screen at a zoom.
function unitsAcross(z)
	local screenWidth, screenHeight = G.screenWidth or 960, G.screenHeight or 640
	return screenWidth * 640 / (screenHeight * UNIT * z)
end

-- The zoom at which the whole span fills the screen's width.
function fitZoom()
	if not spanLeft then
		return minZoom
	end
	return util.clamp(unitsAcross(1) / (spanRight - spanLeft), FLOOR_ZOOM, maxZoom)
end

-- Sets the level's span (units), or none (nil) for a scene that is not played.
function setSpan(left, right)
	spanLeft, spanRight, reach = left, right, nil
	userZoomed = false
	minZoom = left and math.min(fitZoom(), 0.8) or 0.6
end

-- The middle x of a view at zoom z nearest cx that stays inside the span (its middle when the
-- view is wider than the span).
local function keptInside(cx, z)
	if not spanLeft then
		return cx
	end
	local right = math.max(spanRight, reach or spanRight)
	local half = unitsAcross(z) / 2
	if right - spanLeft <= 2 * half then
		return (spanLeft + right) / 2
	end
	return util.clamp(cx, spanLeft + half, right - half)
end

function place(px, py, z)
	zoom = z or zoom
	x, y = keptInside(px, zoom), py
	targetX, targetY, targetZoom = x, y, zoom
end

-- Glides toward a view; the zoom only while the player has not chosen one.
function aim(px, py, z)
	targetX, targetY = px, py or targetY
	if z and not userZoomed then
		targetZoom = z
	end
end

-- The whole span at once (the start of a level).
function showAll()
	place((spanLeft + spanRight) / 2, 0, fitZoom())
end

-- Moves the view to the middle px (the player's drag), at once.
function panTo(px)
	x = keptInside(px, zoom)
	targetX = x
end

-- Screen pixels per physics unit (a drag of that many pixels pans one unit).
function pixelsPerUnit()
	return worldScale * UNIT
end

-- Shakes the view sideways by up to size units, dying away over seconds.
function shake(size, seconds)
	shakeSize, shakeLength, shakeTime = size, seconds, seconds
end

-- A zoom of the wheel or a pinch made while the world may not zoom (a panel is open) is dropped.
function dropZoom()
	G.zoomLevel = 0
end

-- Moves toward the target, takes a pinch's or the wheel's zoom and hands the view to the game
-- object.
function update(dt, rate)
	local pinch = G.zoomLevel or 0
	if pinch ~= 0 then
		zoom = util.clamp(zoom * (1 + pinch), minZoom, maxZoom)
		targetZoom = zoom
		userZoomed = true
		G.zoomLevel = 0
	end
	zoom = util.approach(zoom, targetZoom, rate or 3, dt)
	-- The target keeps inside the span; the view glides there (a shot followed past the last
	-- block comes back smoothly).
	targetX = keptInside(targetX, targetZoom)
	x = util.approach(x, targetX, rate or 3, dt)
	y = util.approach(y, targetY, rate or 3, dt)
	shakeTime = math.max(0, shakeTime - dt)
	apply()
end

function apply()
	local screenWidth, screenHeight = G.screenWidth or 960, G.screenHeight or 640
	worldScale = zoom * screenHeight / 640
	local sway = 0
	if shakeTime > 0 then
		sway = math.sin(shakeTime * SHAKE_RATE) * shakeSize * shakeTime / shakeLength
	end
	topLeftX = (x + sway) * UNIT - screenWidth / (2 * worldScale)
	topLeftY = y * UNIT - screenHeight * GROUND_ROW / worldScale
	-- setWorldScale also tells the application the scale a pinch starts from.
	G.setWorldScale(worldScale)
	G.setMaxWorldScale(maxZoom * screenHeight / 640)
	G.setTopLeft(topLeftX, topLeftY)
end

-- A point of the screen (pixels) in physics units, and back.
function toWorld(sx, sy)
	return (sx / worldScale + topLeftX) / UNIT, (sy / worldScale + topLeftY) / UNIT
end

function toScreen(wx, wy)
	return (wx * UNIT - topLeftX) * worldScale, (wy * UNIT - topLeftY) * worldScale
end

-- Drawing in world pixels from here on (for the launcher, its bands and the aiming dots).
function worldSpace()
	G.setRenderState(-topLeftX, -topLeftY, worldScale, worldScale, 0, 0, 0)
end
