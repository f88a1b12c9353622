#include <game/UnknownNames.h>

namespace game
{

bool UnknownNames::isNew(const char* function, const lang::String& name)
{
	const lang::String key = lang::String(function) + " " + name;
	if (m_reported.containsKey(key))
		return false;
	m_reported[key] = true;
	return true;
}

} // game
