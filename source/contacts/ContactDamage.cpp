#include <contacts/ContactDamage.h>
#include <contacts/Wobble.h>
#include <lua/LuaException.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <box2d/box2d.h>
#include <cmath>

namespace
{

/** The legacy rule's kept speed grows with the divisor times this. */
const float s_legacySpeedFactor = 1.75f;
/** Block points per whole unit of score. */
const float s_pointsPerScore = 10.f;
/** Stack slots one contact may use: its tables and one field at a time. */
const int s_stackSlots = 24;

/** Fails with the key, the table that should have held a table under it, and why it must. */
[[noreturn]] void throwMissingTable(
	const lang::String& key, const lang::String& table, int type, const lang::String& why)
{
	lang::throwError(lua::LuaException(
		lang::Format("Tried to get value \"{0}\" from table {1}, but type was {2} instead of TABLE: {3}", key, table,
			lua::LuaState::toString(lua::LuaState::Type(type)), why)));
}

/** The type of a table's field, without leaving anything pushed. */
int typeOfField(const lua::LuaStackTable& table, const lang::String& key)
{
	lua::LuaState::pushString(table.lua(), key);
	lua_rawget(table.lua(), table.index());
	const int type = lua_type(table.lua(), -1);
	lua_pop(table.lua(), 1);
	return type;
}

/** The damage row that the object's "damageFactors" names: a table of blockTable.damageFactors. */
lua::LuaStackTable damageRow(
	lua_State* lua, const lua::LuaTable& blockTable, const lang::String& rowName, const lang::String& why)
{
	const lua::LuaStackTable level(lua, blockTable);
	const int rowsType = typeOfField(level, "damageFactors");
	if (rowsType != LUA_TTABLE)
		throwMissingTable("damageFactors", "blockTable", rowsType,
			"loadLevel makes blockTable and reads the damage rows from scripts/damagefactors.lua");
	const lua::LuaStackTable rows = level.getTable("damageFactors");
	const int type = typeOfField(rows, rowName);
	if (type != LUA_TTABLE)
		throwMissingTable(rowName, "blockTable.damageFactors", type, why);
	return rows.getTable(rowName);
}

/**
 * The multiplier of a damage row's column ("damageMultiplier", "velocityMultiplier") for the
 * material: 1 when the column has no number for it. The column must be a table.
 */
float multiplierOf(
	const lua::LuaStackTable& row, const lang::String& rowName, const char* column, const lang::String& material)
{
	const int type = typeOfField(row, column);
	if (type != LUA_TTABLE)
		throwMissingTable(column, lang::String("blockTable.damageFactors[\"") + rowName + "\"]", type,
			"a damage row holds the tables damageMultiplier and velocityMultiplier (numbers by material)");
	const lua::LuaStackTable multipliers = row.getTable(column);
	return multipliers.isNumber(material) ? multipliers.getNumber(material) : 1.f;
}

/** Why an object's damage row must exist, for the message when it does not. */
lang::String rowNamedBy(const char* kind, const lang::String& object)
{
	return lang::String(kind) + " \"" + object + "\" names its damage row in objects.world[\"" + object +
		"\"].damageFactors";
}

float clampedFraction(float value) { return value > 1.f ? 1.f : value > 0.f ? value : 0.f; }

} // namespace

ContactDamage::ContactDamage(const ContactTables& tables) :
	m_tables(tables), m_lua(tables.game->state()->lua()), m_divisor(tables.impactScale)
{
}

void ContactDamage::begin(b2Contact* contact, Record& a, Record& b)
{
	// Everything a contact pushes goes when it ends, also on an error.
	lua::LuaStackTable::reserve(m_lua, s_stackSlots);
	lua::LuaStackRestore restore(m_lua);
	const lua::LuaStackTable world = lua::LuaStackTable(m_lua, *m_tables.objects).getTable("world");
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
	m_tables.game->call("flyerCollision", a.name, b.name, impact, 0.f);
}

void ContactDamage::markBroken(const lang::String& name, const lua::LuaStackTable& table)
{
	lua::LuaStackRestore restore(m_lua);
	lua::LuaStackTable(m_lua, m_tables.deadBlockTable()).setTable(name, table);
}

void ContactDamage::flyerHitsBlock(b2Contact* contact, Record& flyer, Record& block, const lua::LuaStackTable& world)
{
	lua::LuaStackTable blockTable = world.findTable(block.name);
	const lang::String material = blockTable.valid() ? blockTable.getString("material") : lang::String("");
	const lua::LuaStackTable flyerTable = world.findTable(flyer.name);
	const lang::String rowName = flyerTable.valid() ? flyerTable.getString("damageFactors") : lang::String("");
	const bool legacy = flyerTable.valid() && flyerTable.isTrue("useLegacyCollisionPath");
	const lua::LuaStackTable row = damageRow(m_lua, *m_tables.blockTable, rowName, rowNamedBy("the flyer", flyer.name));
	const float damageMultiplier = multiplierOf(row, rowName, "damageMultiplier", material);
	const float velocityMultiplier = multiplierOf(row, rowName, "velocityMultiplier", material);

	b2Body* flyerBody = flyer.body;
	const b2Vec2 flyerVelocity = flyerBody->GetLinearVelocity();
	const float flyerMass = flyerBody->GetMass();
	const b2Vec2 momentum =
		damageMultiplier * flyerMass * flyerVelocity - block.body->GetMass() * block.body->GetLinearVelocity();
	const float impact = momentum.Length() / m_divisor;

	float damage = 0;
	if (blockTable.valid() && blockTable.isNumber("strength"))
	{
		const float defence = blockTable.isNumber("defence") ? blockTable.getNumber("defence") : 0.f;
		damage = impact - defence;
		if (damage > 0)
		{
			const float oldStrength = blockTable.getNumber("strength");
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
	m_tables.game->call("flyerCollision", flyer.name, block.name, impact, std::floor(damage));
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

float ContactDamage::damageMultiplier(const lua::LuaStackTable& table, const lang::String& otherMaterial) const
{
	// 1 unless the object names a damage row, which must then hold the column.
	if (!table.valid() || !table.isString("damageFactors"))
		return 1.f;
	const lang::String rowName = table.getString("damageFactors");
	const lua::LuaStackTable row =
		damageRow(m_lua, *m_tables.blockTable, rowName, rowNamedBy("the object", table.getString("name")));
	return multiplierOf(row, rowName, "damageMultiplier", otherMaterial);
}

bool ContactDamage::takeHit(
	lua::LuaStackTable& table, const lang::String& name, float multiplier, float impact, float& score)
{
	if (!table.valid() || !table.isNumber("strength"))
		return true;
	const bool hasDefence = table.isNumber("defence");
	const float defence = hasDefence ? table.getNumber("defence") : 0.f;
	if (hasDefence && multiplier * impact < defence)
		return false;
	const float oldStrength = table.getNumber("strength");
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

void ContactDamage::blocksMeet(Record& a, Record& b, const lua::LuaStackTable& world)
{
	lua::LuaStackTable tableA = world.findTable(a.name);
	lua::LuaStackTable tableB = world.findTable(b.name);
	const lang::String materialA = tableA.valid() ? tableA.getString("material") : lang::String("");
	const lang::String materialB = tableB.valid() ? tableB.getString("material") : lang::String("");
	// What each does to the other, by its own damage row and the other's material.
	const float byA = damageMultiplier(tableA, materialB);
	const float byB = damageMultiplier(tableB, materialA);

	const b2Vec2 momentum =
		a.body->GetMass() * a.body->GetLinearVelocity() - b.body->GetMass() * b.body->GetLinearVelocity();
	const float impact = momentum.Length() / m_divisor;
	lua::LuaStackTable blockScores =
		lua::LuaStackTable(m_lua, *m_tables.game).getTable("scoreTable").getTable("blocks");
	const float scoreBefore = blockScores.getNumber("score");

	float score = 0;
	const bool hitA = takeHit(tableA, a.name, byB, impact, score);
	const bool hitB = takeHit(tableB, b.name, byA, impact, score);

	if (b.wobbleFactor > 0)
		startWobble(b, impact);
	if (a.wobbleFactor > 0)
		startWobble(a, impact);
	m_tables.game->call("blockCollision", a.name, b.name, impact, hitA || hitB, false);
	if (score > 0)
		blockScores.setNumber("score", scoreBefore + std::floor(score) * s_pointsPerScore);
}
