#ifndef GAME_UNKNOWNNAMES_H
#define GAME_UNKNOWNNAMES_H

#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/String.h>

namespace game
{

/**
 * The debug log's notes of resource names that scripts asked for and nothing loaded. Such a name
 * is no error (nothing is drawn, or zeros are answered), but the debug log names it, once per
 * function and name, so that a misspelt name does not fail silently and a call made every frame
 * does not flood the log. Callers look a name up for the log only while the debug log is on.
 */
class UnknownNames
{
public:
	/** Tells the debug log once per function and name: "<function>: no <what> "<name>" is loaded; <outcome>\n". */
	void reportOnce(const char* function, const lang::String& name, const char* what, const char* outcome);

	/** Tells the debug log the line text once per function and name (text ends without a newline). */
	void tellOnce(const char* function, const lang::String& name, const lang::String& text);

	/** Notes function and name as told: true the first time, when the caller writes its own line. */
	bool isNew(const char* function, const lang::String& name);

private:
	/** "function name" of every name the debug log has told of. */
	lang::Hashtable<lang::String, bool, lang::Hash<lang::String>> m_told;
};

} // namespace game

#endif
