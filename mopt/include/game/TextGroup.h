#ifndef GAME_TEXTGROUP_H
#define GAME_TEXTGROUP_H

#include <lang/HashTable.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace game
{

class TextGroupSet;

/** The texts of one locale, by text id. Filled by the text group set that loads it. */
class TextGroup : public lang::Object
{
public:
	TextGroup();

	/**
	 * The text of the id. An id without a text is first stored as its own text, so missing
	 * translations show their ids and later calls give the same answer. The reference stays
	 * valid while the group holds no new id.
	 */
	const lang::String& get(const lang::String& id) const;

private:
	friend class TextGroupSet;

	mutable lang::Hashtable<lang::String, lang::String, lang::Hash<lang::String>> m_texts;

	TextGroup(const TextGroup&) = delete;
	TextGroup& operator=(const TextGroup&) = delete;
};

} // game

#endif
