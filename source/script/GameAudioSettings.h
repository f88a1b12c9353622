#ifndef GAMEAUDIOSETTINGS_H
#define GAMEAUDIOSETTINGS_H

namespace lua
{
class LuaTable;
}

/**
 * Whether the user's settings let the game play sound: yes, unless the game table's "settings"
 * holds "audioEnabled" = false. A missing setting counts as enabled, as a new player's settings
 * have none.
 */
bool audioEnabledBySettings(const lua::LuaTable& game);

#endif
