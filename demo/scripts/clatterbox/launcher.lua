-- The launcher: the marble waits in its sling; the player drags it back and lets go. The pull
-- (at most MAX_PULL units) sets the direction and the share of the marble's launch speed; while
-- dragging, dots show the path the marble will take, up to where it would first hit something.
-- The waiting marble is already a physics object: held still (static) and touching nothing
-- until it is launched.
local G = gamelua
local math, ipairs, type = _G.math, _G.ipairs, _G.type
local util, ui, camera, world = G.modules.util, G.modules.ui, G.modules.camera, G.modules.world

local UNIT = util.UNIT
local PARAMETER = util.PARAMETER
local MAX_PULL = 3.2        -- units
local MIN_PULL = 0.6        -- a shorter pull puts the marble back
local GRAB_RADIUS = 90      -- design pixels around the sling where a drag may start
local GRAVITY = 20          -- the world's gravity, units per second squared
local SLING_HEIGHT = 5.4    -- the sling's rest point above the launcher's foot

dragging = false
pullX, pullY = 0, 0

-- The sling's rest point (units).
function restPoint()
	return world.launcher.x, world.launcher.y - SLING_HEIGHT
end

function reset()
	dragging = false
	pullX, pullY = 0, 0
	-- The pointer is the system's again once no drag holds it.
	if G.isMouseCaptured() then
		G.captureMouse(false)
	end
end

-- Where the waiting marble is drawn: the rest point minus the pull.
function marblePoint()
	local x, y = restPoint()
	return x - pullX, y - pullY
end

local function velocityFor(flyer)
	local length = math.sqrt(pullX * pullX + pullY * pullY)
	local speed = flyer.launchSpeed * length / MAX_PULL
	return pullX / length * speed, pullY / length * speed
end

-- Puts the next marble (named name, of the flyer definition) into the sling.
function load(name, flyer)
	local x, y = restPoint()
	local material = G.blockTable.materials[flyer.material] or {}
	G.createCircle(name, flyer.sprite, x, y, flyer.radius, material.density or 3, material.friction or 0.5,
		material.restitution or 0.3, true, true, util.Z.FLYER)
	G.setObjectParameter(name, PARAMETER.BODY_TYPE, util.BODY_STATIC)   -- it waits where the sling holds it
	G.setCollisionEnabled(name, false)
	reset()
end

-- Sets the waiting marble free with its launch velocity.
function release(name, vx, vy)
	G.setCollisionEnabled(name, true)
	G.setObjectParameter(name, PARAMETER.BODY_TYPE, util.BODY_DYNAMIC)
	G.setVelocity(name, vx, vy)
	G.setAngularVelocity(name, vx * 0.2)
end

-- Follows the pointer while aiming, moving the marble (named name) with it; answers the launch
-- velocity when the marble is let go.
function aimWith(flyer, name)
	local pointer = ui.pointer
	local rx, ry = restPoint()
	if not dragging then
		local sx, sy = camera.toScreen(rx, ry)
		if pointer.pressed and math.abs(pointer.x - sx / ui.scale) < GRAB_RADIUS
			and math.abs(pointer.y - sy / ui.scale) < GRAB_RADIUS then
			dragging = true
			-- A pull may go past the window's edge: the drag keeps the pointer until it lets go.
			G.captureMouse(true)
		else
			return nil
		end
	end
	local wx, wy = camera.toWorld(pointer.x * ui.scale, pointer.y * ui.scale)
	local dx, dy = rx - wx, ry - wy
	local length = math.sqrt(dx * dx + dy * dy)
	if length > MAX_PULL then
		dx, dy = dx / length * MAX_PULL, dy / length * MAX_PULL
		length = MAX_PULL
	end
	pullX, pullY = dx, dy
	G.setPosition(name, rx - dx, ry - dy)
	if pointer.down and not pointer.released then
		return nil
	end
	if length < MIN_PULL then
		reset()
		G.setPosition(name, rx, ry)
		return nil
	end
	local vx, vy = velocityFor(flyer)
	local x, y = marblePoint()
	reset()
	return x, y, vx, vy
end

local function tips()
	local rx, ry = restPoint()
	return rx - 1.0, rx + 1.0, ry - 0.2
end

-- The launcher's post and the sling's back band and pad, behind the marble (world pixels).
function drawBack(flyer)
	G.drawCompoSprite("launcher", world.launcher.x * UNIT, world.launcher.y * UNIT)
	if flyer then
		local _, tipRightX, tipY = tips()
		local mx, my = marblePoint()
		G.drawLine2D(tipRightX * UNIT, tipY * UNIT, mx * UNIT, my * UNIT, 4, 74, 58, 94, 255)
		G.res.drawSprite("launcher_pad", mx * UNIT, (my + flyer.radius * 0.5) * UNIT)
	end
end

-- The front band over the waiting marble, and while dragging the dots of its path.
function drawFront(flyer)
	local tipLeftX, tipRightX, tipY = tips()
	if flyer then
		local mx, my = marblePoint()
		G.drawLine2D(tipLeftX * UNIT, tipY * UNIT, mx * UNIT, my * UNIT, 4, 91, 74, 110, 255)
	else
		G.drawLine2D(tipLeftX * UNIT, tipY * UNIT, tipRightX * UNIT, tipY * UNIT, 4, 91, 74, 110, 255)
	end
	if dragging and flyer and (pullX * pullX + pullY * pullY) >= MIN_PULL * MIN_PULL then
		drawPath(flyer)
	end
end

-- Whether a fixed block (a ledge, a post: the ray cast sees only moving objects) lies within
-- r of the point.
local function fixedBlockNear(x, y, r)
	local near = G.getIntersectingObjects({ x = x, y = y, left = -r, right = r, down = -r, up = r })
	for _, name in ipairs(near) do
		local t = G.objects.world[name]
		local definition = type(t) == "table" and G.blockTable.blocks[t.definition or ""]
		if type(definition) == "table" and definition.static then
			return true
		end
	end
	return false
end

-- Whether the marble (of radius r) moving from (px, py) to (nx, ny) would touch an object: a
-- ray along its middle and one along each side for what moves, and its box at points no more
-- than a radius apart for the fixed blocks, so that an edge it would graze stops the path as
-- it stops the marble.
local function sweepHits(px, py, nx, ny, r)
	local dx, dy = nx - px, ny - py
	local length = math.sqrt(dx * dx + dy * dy)
	if length <= 0 then
		return false
	end
	-- The sideways offset, and the rays a radius longer so that the marble's front counts too.
	local ox, oy = -dy / length * r, dx / length * r
	local fx, fy = dx / length * r, dy / length * r
	for side = -1, 1 do
		local sx, sy = ox * side, oy * side
		local hits = G.getRayCastedObjects({ x1 = px + sx, y1 = py + sy, x2 = nx + sx + fx, y2 = ny + sy + fy })
		if #hits > 0 then
			return true
		end
	end
	local pieces = math.ceil(length / r)
	for i = 1, pieces do
		if fixedBlockNear(px + dx * i / pieces, py + dy * i / pieces, r) then
			return true
		end
	end
	return false
end

-- The path the marble would take, dot by dot, until it would meet an object or the ground:
-- golden dots with a dark rim, shrinking along the way, unlike the white puffs that the last
-- shots leave.
local AIM_DOTS = { "aim_dot_1", "aim_dot_1", "aim_dot_2", "aim_dot_2", "aim_dot_3" }
function drawPath(flyer)
	local x, y = marblePoint()
	local vx, vy = velocityFor(flyer)
	local step = 0.06
	for i = 1, 30 do
		local t = i * step
		local nx = x + vx * t
		local ny = y + vy * t + 0.5 * GRAVITY * t * t
		local px = x + vx * (t - step)
		local py = y + vy * (t - step) + 0.5 * GRAVITY * (t - step) * (t - step)
		if ny + flyer.radius >= 0 then
			return
		end
		if sweepHits(px, py, nx, ny, flyer.radius) then
			return
		end
		if i % 2 == 0 then
			G.res.drawSprite(AIM_DOTS[math.min(#AIM_DOTS, math.ceil(i / 6))], nx * UNIT, ny * UNIT)
		end
	end
end
