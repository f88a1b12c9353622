/*
 * Prints a message once per function and name; both printing methods ask isNew, which records the
 * pair as it answers.
 */
#include <game/UnknownNames.h>
#include <lang/Debug.h>

namespace game
{

bool UnknownNames::isNew(const char* function, const lang::String& name)
{
	// The function is part of the key, so two functions missing the same name each get their
	// message.
	const lang::String key = lang::String(function) + " " + name;
	if (m_told.containsKey(key))
		return false;
	m_told[key] = true;
	return true;
}

void UnknownNames::reportOnce(const char* function, const lang::String& name, const char* what, const char* outcome)
{
	if (isNew(function, name))
		lang::Debug::printf("%s: no %s \"%s\" is loaded; %s\n", function, what, name.c_str(), outcome);
}

void UnknownNames::tellOnce(const char* function, const lang::String& name, const lang::String& text)
{
	if (isNew(function, name))
		lang::Debug::printf("%s\n", text.c_str());
}

} // namespace game
