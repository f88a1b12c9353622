// The game table's joint functions: they read the scripts' joint tables into descriptions and
// settings, and the world's joints (Joints) do the rest.
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <world/JointDescription.h>
#include <numbers/ScriptNumbers.h>
#include <script/ScriptArguments.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cmath>

namespace
{

float numberOr(const lua::LuaTable& t, const char* key, float fallback)
{
	return t.isNumber(key) ? t.getNumber(key) : fallback;
}

bool booleanOr(const lua::LuaTable& t, const char* key, bool fallback)
{
	return t.isBoolean(key) ? t.getBoolean(key) : fallback;
}

lang::String stringOf(const lua::LuaTable& t, const char* key)
{
	return t.isString(key) ? t.getString(key) : lang::String("");
}

std::optional<float> numberIn(const lua::LuaTable& t, const char* key)
{
	return t.isNumber(key) ? std::optional<float>(t.getNumber(key)) : std::nullopt;
}

std::optional<bool> booleanIn(const lua::LuaTable& t, const char* key)
{
	return t.isBoolean(key) ? std::optional<bool>(t.getBoolean(key)) : std::nullopt;
}

/** The description of a joint table of a known type: what the table gives over the type's defaults. */
JointDescription describe(JointDescription::JointType type, const lua::LuaTable& t)
{
	JointDescription d = JointDescription::withDefaults(type);
	d.name = stringOf(t, "name");
	d.end1 = stringOf(t, "end1");
	d.end2 = stringOf(t, "end2");
	d.coordType = t.isNumber("coordType") ? scriptInt(std::floor(t.getNumber("coordType") + 0.5f)) : 0;
	d.x1 = numberOr(t, "x1", d.x1);
	d.y1 = numberOr(t, "y1", d.y1);
	d.x2 = numberOr(t, "x2", d.x2);
	d.y2 = numberOr(t, "y2", d.y2);
	d.collideConnected = booleanOr(t, "collideConnected", d.collideConnected);
	d.frequency = numberOr(t, "frequency", d.frequency);
	d.dampingRatio = numberOr(t, "dampingRatio", d.dampingRatio);
	d.motor = booleanOr(t, "motor", d.motor);
	d.motorSpeed = numberOr(t, "motorSpeed", d.motorSpeed);
	d.maxTorque = numberOr(t, "maxTorque", d.maxTorque);
	d.limit = booleanOr(t, "limit", d.limit);
	d.lowerLimit = numberOr(t, "lowerLimit", d.lowerLimit);
	d.upperLimit = numberOr(t, "upperLimit", d.upperLimit);
	d.backAndForth = booleanOr(t, "backAndForth", d.backAndForth);
	d.worldAxisX = numberOr(t, "worldAxisX", d.worldAxisX);
	d.worldAxisY = numberOr(t, "worldAxisY", d.worldAxisY);
	d.destroyTimer = numberOr(t, "destroyTimer", d.destroyTimer);
	return d;
}

} // namespace

const lang::Array<GameLua::jointData>& GameLua::joints() const { return m_gameWorld->joints().joints(); }

const lang::Array<GameLua::jointData>& GameLua::timerJoints() const { return m_gameWorld->joints().timerJoints(); }

// ---- Creation ----

int GameLua::createJointLua(lua::LuaState* state)
{
	m_gameWorld->requireUnlocked("createJoint");
	createJoint(tableOnTop(state));
	return 0;
}

int GameLua::createJoints(lua::LuaState* state)
{
	m_gameWorld->requireUnlocked("createJoints");
	// Each entry must be a table (the bridge's type error names its stack position).
	lua::walkTable(tableOnTop(state), [this](const lua::LuaTableEntry& entry) { createJoint(entry.valueTable()); });
	return 0;
}

void GameLua::createJoint(const lua::LuaTable& t)
{
	// An unknown type is refused first; the world checks the rest before anything changes.
	const float typeNumber = numberOr(t, "type", 0);
	if (!JointDescription::isJointType(typeNumber))
		lang::throwError(
			lang::Exception(lang::Format("Joint {0} has unknown type {1}", stringOf(t, "name"), typeNumber)));
	m_gameWorld->createJoint(describe(JointDescription::JointType(int(typeNumber)), t));
}

// ---- Settings ----

int GameLua::setJointParameters(lua::LuaState* state)
{
	m_gameWorld->requireUnlocked("setJointParameters");
	const lua::LuaTable t = tableOnTop(state);
	JointSettings settings;
	settings.motor = booleanIn(t, "motor");
	settings.limit = booleanIn(t, "limit");
	settings.motorSpeed = numberIn(t, "motorSpeed");
	settings.maxTorque = numberIn(t, "maxTorque");
	settings.lowerLimit = numberIn(t, "lowerLimit");
	settings.upperLimit = numberIn(t, "upperLimit");
	settings.frequency = numberIn(t, "frequency");
	settings.dampingRatio = numberIn(t, "dampingRatio");
	m_gameWorld->setJointParameters(stringOf(t, "name"), settings);
	return 0;
}

void GameLua::checkJointLimits(lang::String name)
{
	// Reversing a motor changes the joint and wakes its bodies, as any other change of the world.
	m_gameWorld->requireUnlocked("checkJointLimits");
	m_gameWorld->checkJointLimits(name);
}

// ---- Removal ----

void GameLua::destroyJointLua(lang::String name)
{
	m_gameWorld->requireUnlocked("destroyJoint");
	m_gameWorld->destroyJoint(name);
}

void GameLua::removeJointsFromObject(lang::String name)
{
	m_gameWorld->requireUnlocked("removeJointsFromObject");
	m_gameWorld->removeJointsFromObject(name);
}
