#ifndef CONTACTTABLES_H
#define CONTACTTABLES_H

#include <lua/LuaObject.h>
#include <lua/LuaTable.h>

/**
 * The script tables the contact rules read and write: the game table (its functions
 * "flyerCollision" and "blockCollision" and its "scoreTable"), "objects" (whose "world" holds the
 * objects' tables), the block definitions (their "damageFactors"), and the dead-block table, with
 * the divisor of impacts. The tables belong to the game; this only points at them.
 */
struct ContactTables
{
	lua::LuaObject* game;
	const lua::LuaTable* objects;
	const lua::LuaTable* blockTable;
	/** Bound by level loading; unbound before the first level (see deadBlockTable). */
	lua::LuaTable* deadBlocks;
	/** Impacts are momentum differences divided by this. */
	float impactScale;

	/** The dead-block table; before any level binds it, the game table's current "deadBlocks". */
	lua::LuaTable& deadBlockTable() const
	{
		if (deadBlocks->reference() < 0)
			*deadBlocks = game->getTable("deadBlocks");
		return *deadBlocks;
	}
};

#endif
