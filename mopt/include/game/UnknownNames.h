#ifndef GAME_UNKNOWNNAMES_H
#define GAME_UNKNOWNNAMES_H

#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/String.h>

namespace game
{

/**
 * The resource names that scripts asked for and nothing loaded, as far as the debug log has told
 * of them: each function names each unknown name once, so that a misspelt name in a function that
 * runs every frame does not flood the log.
 */
class UnknownNames
{
public:
	/** True the first time the function reports the name; the caller then writes its line. */
	bool isNew(const char* function, const lang::String& name);

private:
	/** "function name" of every name told of. */
	lang::Hashtable<lang::String, bool, lang::Hash<lang::String>> m_reported;
};

} // game

#endif
