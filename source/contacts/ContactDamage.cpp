#include <contacts/ContactDamage.h>
#include <contacts/Wobble.h>
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cmath>

namespace
{

/** The legacy rule's kept speed grows with the divisor times this. */
const float s_legacySpeedFactor = 1.75f;
/** Block points per whole unit of score. */
const float s_pointsPerScore = 10.f;
/** Stack slots one contact may use: its tables and one field at a time. */
const int s_stackSlots = 24;

} // namespace

/**
 * A script table on the Lua stack, read and written raw. A step can begin thousands of contacts,
 * so a contact reaches its tables this way rather than through a registry reference for each
 * (lua::LuaTable). The reads answer as lua::LuaTable's do, errors included. Valid until the
 * contact's stack guard ends.
 */
class ContactDamage::StackTable
{
	lua_State* m_lua = nullptr;
	int m_index = 0;

	StackTable(lua_State* lua, int index) : m_lua(lua), m_index(index) {}

	/** Pushes the field's value; answers its type. */
	int push(const char* key) const
	{
		lua_pushstring(m_lua, key);
		lua_rawget(m_lua, m_index);
		return lua_type(m_lua, -1);
	}

	int push(const lang::String& key) const
	{
		lua::LuaState::pushString(m_lua, key);
		lua_rawget(m_lua, m_index);
		return lua_type(m_lua, -1);
	}

	/** read() of the field's value, which is popped again. */
	template <class Key, class Read>
	auto popped(const Key& key, Read read) const -> decltype(read())
	{
		push(key);
		auto value = read();
		lua_pop(m_lua, 1);
		return value;
	}

public:
	/** No table. */
	StackTable() = default;

	/** Pushes the handle's table. */
	StackTable(lua_State* lua, const lua::LuaTable& table) : m_lua(lua)
	{
		lua::LuaState::pushTable(lua, &table);
		m_index = lua_gettop(lua);
	}

	bool valid() const { return m_index != 0; }
	int index() const { return m_index; }

	/** The field's table, or no table. */
	template <class Key>
	StackTable table(const Key& key) const
	{
		if (push(key) != LUA_TTABLE)
		{
			lua_pop(m_lua, 1);
			return StackTable();
		}
		return StackTable(m_lua, lua_gettop(m_lua));
	}

	/** The field's table; the bridge's type error when it holds something else. */
	template <class Key>
	StackTable requireTable(const Key& key) const
	{
		const int type = push(key);
		if (type != LUA_TTABLE)
			lang::throwError(
				lua::LuaException(lang::Format("Tried to get value {0} from table, but type was {1} instead of {2}",
					lang::String(key), lua::LuaState::toString(lua::LuaState::Type(type)), "TABLE")));
		return StackTable(m_lua, lua_gettop(m_lua));
	}

	/** Numbers and numeric strings. */
	template <class Key>
	bool isNumber(const Key& key) const
	{
		return popped(key, [this] { return lua_isnumber(m_lua, -1) != 0; });
	}

	/** The number (a numeric string converts), 0 for anything else. */
	template <class Key>
	float number(const Key& key) const
	{
		return popped(key, [this] { return float(lua_tonumber(m_lua, -1)); });
	}

	/** Strings and numbers. */
	bool isString(const char* key) const
	{
		return popped(key, [this] { return lua_isstring(m_lua, -1) != 0; });
	}

	/** The string, a number's text, or "" for anything else. */
	lang::String string(const char* key) const
	{
		return popped(key, [this] {
			const char* text = lua_isstring(m_lua, -1) ? lua_tostring(m_lua, -1) : "";
			return lang::String(text);
		});
	}

	/** Whether the field is exactly true. */
	bool isTrue(const char* key) const
	{
		return popped(key, [this] { return lua_type(m_lua, -1) == LUA_TBOOLEAN && lua_toboolean(m_lua, -1); });
	}

	void setNumber(const char* key, float value)
	{
		lua_pushstring(m_lua, key);
		lua_pushnumber(m_lua, value);
		lua_rawset(m_lua, m_index);
	}
};

namespace
{

/**
 * The multiplier of a damage row's column ("damageMultiplier", "velocityMultiplier") for the
 * material: 1 when the column has no number for it. The column must be a table.
 */
float multiplierOf(const ContactDamage::StackTable& row, const char* column, const lang::String& material)
{
	typedef ContactDamage::StackTable StackTable;
	const StackTable multipliers = row.requireTable(column);
	return multipliers.isNumber(material) ? multipliers.number(material) : 1.f;
}

float clampedFraction(float value) { return value > 1.f ? 1.f : value > 0.f ? value : 0.f; }

} // namespace

ContactDamage::ContactDamage(GameLua& game) : m_game(game), m_lua(game.state()->lua()), m_divisor(game.impactScale()) {}

void ContactDamage::begin(b2Contact* contact, Record& a, Record& b)
{
	// Everything a contact pushes goes when it ends, also on an error.
	lua_checkstack(m_lua, s_stackSlots);
	lua::LuaStackRestore restore(m_lua);
	const StackTable world = StackTable(m_lua, m_game.objectsTable()).requireTable("world");
	if (a.isFlyer && b.isFlyer)
		flyersMeet(a, b);
	else if (a.isFlyer)
		flyerHitsBlock(contact, a, b, world);
	else if (b.isFlyer)
		flyerHitsBlock(contact, b, a, world);
	else
		blocksMeet(a, b, world);
}

void ContactDamage::flyersMeet(Record& a, Record& b)
{
	// The faster of the two hits (the second one when they are equally fast).
	const b2Body* faster =
		a.body->GetLinearVelocity().LengthSquared() > b.body->GetLinearVelocity().LengthSquared() ? a.body : b.body;
	const float impact = faster->GetLinearVelocity().Length() * faster->GetMass() / m_divisor;
	if (!a.noFlyerWobble)
		startWobble(a, impact);
	if (!b.noFlyerWobble)
		startWobble(b, impact);
	m_game.call("flyerCollision", a.name, b.name, impact, 0.f);
}

void ContactDamage::markBroken(const lang::String& name, const StackTable& table)
{
	lua::LuaTable& dead = m_game.deadBlocks();
	lua::LuaState::pushTable(m_lua, &dead);
	lua::LuaState::pushString(m_lua, name);
	lua_pushvalue(m_lua, table.index());
	lua_rawset(m_lua, -3);
	lua_pop(m_lua, 1);
}

void ContactDamage::flyerHitsBlock(b2Contact* contact, Record& flyer, Record& block, const StackTable& world)
{
	StackTable blockTable = world.table(block.name);
	const lang::String material = blockTable.valid() ? blockTable.string("material") : lang::String("");
	const StackTable flyerTable = world.table(flyer.name);
	const lang::String rowName = flyerTable.valid() ? flyerTable.string("damageFactors") : lang::String("");
	const bool legacy = flyerTable.valid() && flyerTable.isTrue("useLegacyCollisionPath");
	const StackTable row = StackTable(m_lua, m_game.blockTable()).requireTable("damageFactors").requireTable(rowName);
	const float damageMultiplier = multiplierOf(row, "damageMultiplier", material);
	const float velocityMultiplier = multiplierOf(row, "velocityMultiplier", material);

	b2Body* flyerBody = flyer.body;
	const b2Vec2 flyerVelocity = flyerBody->GetLinearVelocity();
	const float flyerMass = flyerBody->GetMass();
	const b2Vec2 momentum =
		damageMultiplier * flyerMass * flyerVelocity - block.body->GetMass() * block.body->GetLinearVelocity();
	const float impact = momentum.Length() / m_divisor;

	float damage = 0;
	if (blockTable.valid() && blockTable.isNumber("strength"))
	{
		const float defence = blockTable.isNumber("defence") ? blockTable.number("defence") : 0.f;
		damage = impact - defence;
		if (damage > 0)
		{
			const float oldStrength = blockTable.number("strength");
			const float newStrength = oldStrength - damage;
			blockTable.setNumber("strength", newStrength);
			if (newStrength <= 0)
			{
				markBroken(block.name, blockTable);
				const float kept = keptSpeed(legacy, impact, oldStrength, newStrength, velocityMultiplier, flyerMass);
				if (legacy)
				{
					// Static bodies ignore it; a velocity other than zero wakes the body.
					flyerBody->SetLinearVelocity(kept * flyerVelocity);
				}
				else
				{
					flyer.hasPendingVelocity = true;
					flyer.pendingVelocityX = kept * flyerVelocity.x;
					flyer.pendingVelocityY = kept * flyerVelocity.y;
				}
				// The broken block does not stop the flyer in this step.
				contact->SetEnabled(false);
				damage = oldStrength;
			}
		}
	}

	startWobble(flyer, impact);
	if (block.wobbleFactor > 0)
		startWobble(block, impact);
	m_game.call("flyerCollision", flyer.name, block.name, impact, std::floor(damage));
}

float ContactDamage::keptSpeed(
	bool legacy, float impact, float oldStrength, float newStrength, float velocityMultiplier, float flyerMass) const
{
	// Without an impact (or a mass) there is no speed to keep: the ratios below would divide by
	// zero and hand Box2D an infinite or undefined velocity.
	if (legacy)
	{
		const float denominator = impact * flyerMass;
		return denominator > 0 ? clampedFraction(m_divisor * s_legacySpeedFactor * (-newStrength / denominator)) : 0.f;
	}
	return impact > 0 ? clampedFraction((impact - oldStrength) / impact * velocityMultiplier) : 0.f;
}

float ContactDamage::damageMultiplier(const StackTable& table, const lang::String& otherMaterial) const
{
	// 1 unless the object names a damage row, which must then hold the column.
	if (!table.valid() || !table.isString("damageFactors"))
		return 1.f;
	const StackTable row = StackTable(m_lua, m_game.blockTable())
							   .requireTable("damageFactors")
							   .requireTable(table.string("damageFactors"));
	return multiplierOf(row, "damageMultiplier", otherMaterial);
}

bool ContactDamage::takeHit(StackTable& table, const lang::String& name, float multiplier, float impact, float& score)
{
	if (!table.valid() || !table.isNumber("strength"))
		return true;
	const bool hasDefence = table.isNumber("defence");
	const float defence = hasDefence ? table.number("defence") : 0.f;
	if (hasDefence && multiplier * impact < defence)
		return false;
	const float oldStrength = table.number("strength");
	const float newStrength = defence + oldStrength - multiplier * impact;
	table.setNumber("strength", newStrength);
	if (newStrength <= 0)
	{
		markBroken(name, table);
		score += oldStrength;
	}
	else
	{
		score += impact - defence;
	}
	return true;
}

void ContactDamage::blocksMeet(Record& a, Record& b, const StackTable& world)
{
	StackTable tableA = world.table(a.name);
	StackTable tableB = world.table(b.name);
	const lang::String materialA = tableA.valid() ? tableA.string("material") : lang::String("");
	const lang::String materialB = tableB.valid() ? tableB.string("material") : lang::String("");
	// What each does to the other, by its own damage row and the other's material.
	const float byA = damageMultiplier(tableA, materialB);
	const float byB = damageMultiplier(tableB, materialA);

	const b2Vec2 momentum =
		a.body->GetMass() * a.body->GetLinearVelocity() - b.body->GetMass() * b.body->GetLinearVelocity();
	const float impact = momentum.Length() / m_divisor;
	StackTable blockScores = StackTable(m_lua, m_game).requireTable("scoreTable").requireTable("blocks");
	const float scoreBefore = blockScores.number("score");

	float score = 0;
	const bool hitA = takeHit(tableA, a.name, byB, impact, score);
	const bool hitB = takeHit(tableB, b.name, byA, impact, score);

	if (b.wobbleFactor > 0)
		startWobble(b, impact);
	if (a.wobbleFactor > 0)
		startWobble(a, impact);
	m_game.call("blockCollision", a.name, b.name, impact, hitA || hitB, false);
	if (score > 0)
		blockScores.setNumber("score", scoreBefore + std::floor(score) * s_pointsPerScore);
}
