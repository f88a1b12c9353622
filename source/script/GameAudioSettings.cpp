/*
 * Reads the game table's audio switch, defaulting to on.
 */
#include <script/GameAudioSettings.h>
#include <lua/LuaTable.h>

bool audioEnabledBySettings(const lua::LuaTable& game)
{
	if (!game.isTable("settings"))
		return true;
	const lua::LuaTable settings = game.getTable("settings");
	// A non-boolean value, such as the number 0, also counts as enabled.
	return !settings.isBoolean("audioEnabled") || settings.getBoolean("audioEnabled");
}
