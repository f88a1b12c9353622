-- Small helpers that every module of the game uses. Like every module, this file runs in a
-- table of its own; "gamelua" is the game table and "_G" the standard library.
local math, string, table, pairs, type = _G.math, _G.string, _G.table, _G.pairs, _G.type

-- World pixels per physics unit: levels, the camera and drawing in the world all use it.
UNIT = 20

-- The codes of the game table's setObjectParameter that the game uses, and the values of its
-- body-type parameter.
PARAMETER = { CREATURE = 1, BODY_TYPE = 2, WOBBLE_FACTOR = 6, FLIPPED = 8, ANIMATED = 13, CAN_GET_UP = 14 }
BODY_STATIC, BODY_DYNAMIC = 0, 1

-- Drawing order of the world's objects (higher in front).
Z = { GROUND = 0, STATIC = 1, BLOCK = 3, CREATURE = 4, FLYER = 5 }

-- Joint types as level files and objects.joints give them.
JOINT = { DISTANCE = 1, WELD = 2, HINGE = 3, SLIDER = 4, TIMER = 5 }

-- Whether a joint has a motor that the level runs (hinges and sliders).
function hasMotor(joint)
	return joint.motor and (joint.type == JOINT.HINGE or joint.type == JOINT.SLIDER)
end

function clamp(value, low, high)
	if value < low then
		return low
	elseif value > high then
		return high
	end
	return value
end

-- Moves value toward target by the share rate × dt of the way (at most all of it).
function approach(value, target, rate, dt)
	return value + (target - value) * clamp(rate * dt, 0, 1)
end

-- The string keys of a table, sorted: a fixed order for walks that change the world.
function sortedKeys(t)
	local keys = {}
	for key in pairs(t) do
		if type(key) == "string" then
			keys[#keys + 1] = key
		end
	end
	table.sort(keys)
	return keys
end

-- A whole number as text, without the exponent that large numbers get by default.
function number(value)
	return string.format("%d", math.floor(value + 0.5))
end

-- A problem the player should know about (a missing or damaged file): written on standard
-- error and in the debug log, naming what is wrong.
function report(text)
	_G.io.stderr:write("Clatterbox: " .. text .. "\n")
	gamelua.print("Clatterbox: " .. text .. "\n")
end

-- A mistake in the game's data that still lets it run (a maker should fix it): in the debug
-- log (the program's --debug-log shows it).
function warn(text)
	gamelua.print("Clatterbox: warning: " .. text .. "\n")
end

-- What happens in play, in the debug log (the program's --debug-log shows it): levels started
-- and ended, marbles launched, what broke. Tests of the whole game read these lines.
function event(text)
	gamelua.print("Clatterbox: " .. text .. "\n")
end

-- Pseudo-random numbers of our own, the same in every run (the timing of blinks and the like).
-- Script numbers are single floats, so the generator stays below 2^24 at every step.
local seed = 4321
function random()
	seed = (seed * 75 + 74) % 65537
	return seed / 65537
end
