#ifndef CONTACTDAMAGE_H
#define CONTACTDAMAGE_H

#include <contacts/ContactTables.h>
#include <objects/ObjectRecord.h>
#include <lua/LuaStackTable.h>

class b2Contact;

/**
 * The damage model of contacts that have just begun: how hard two objects met, the strength it
 * takes off breakable objects (broken ones go to "deadBlocks" for the scripts to remove after the
 * step), block points, the wobble, the speed a flying character keeps after breaking through,
 * and the scripts' "flyerCollision" and "blockCollision". Runs inside b2World::Step, so it never
 * creates or destroys anything in the world.
 */
class ContactDamage
{
public:
	explicit ContactDamage(const ContactTables& tables);

	/** The contact between the objects of records a and b (its first and second fixture) began. */
	void begin(b2Contact* contact, ObjectRecord& a, ObjectRecord& b);

private:
	typedef ObjectRecord Record;

	ContactTables m_tables;
	lua_State* m_lua;
	/** Impacts are momentum differences divided by this. */
	float m_divisor;

	void flyersMeet(Record& a, Record& b);
	void flyerHitsBlock(b2Contact* contact, Record& flyer, Record& block, const lua::LuaStackTable& world);
	void blocksMeet(Record& a, Record& b, const lua::LuaStackTable& world);
	/** The part of its speed a flyer keeps after breaking a block, 0 to 1. */
	float keptSpeed(bool legacy, float impact, float oldStrength, float newStrength, float velocityMultiplier,
		float flyerMass) const;
	/** What an object does to another of that material, by the object's damage row. */
	float damageMultiplier(const lua::LuaStackTable& table, const lang::String& otherMaterial) const;
	/**
	 * One side of a hit between blocks: takes strength off (breaking the object at 0), adds what
	 * it lost to score, and answers whether it counts as hit (not when its defence took it all).
	 */
	bool takeHit(lua::LuaStackTable& table, const lang::String& name, float multiplier, float impact, float& score);
	/** Puts the object's table into "deadBlocks", for "removeBlocks" after the step. */
	void markBroken(const lang::String& name, const lua::LuaStackTable& table);
};

#endif
