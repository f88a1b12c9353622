/*
 * Returns texts by id; an unknown id is stored as its own text.
 */
#include <game/TextGroup.h>

namespace game
{

TextGroup::TextGroup() {}

const lang::String& TextGroup::get(const lang::String& id) const
{
	if (!m_texts.containsKey(id))
		m_texts[id] = id;
	return m_texts[id];
}

} // game
