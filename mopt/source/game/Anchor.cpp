/*
 * Sets one axis of an anchor from a name looked up by exact match in a table. The other axis keeps
 * its value, so two calls, such as TOP then LEFT, set both.
 */
#include <game/Anchor.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <string.h>

namespace game
{

namespace
{

struct Token
{
	const char* text;
	bool vertical;
	int code;
};

const Token s_tokens[] = {
	{"TOP", true, Anchor::TOP},
	{"VCENTER", true, Anchor::VCENTER},
	{"BOTTOM", true, Anchor::BOTTOM},
	{"BASELINE", true, Anchor::BASELINE},
	{"VPIVOT", true, Anchor::VPIVOT},
	{"LEFT", false, Anchor::LEFT},
	{"HCENTER", false, Anchor::HCENTER},
	{"RIGHT", false, Anchor::RIGHT},
	{"HPIVOT", false, Anchor::HPIVOT},
};

} // namespace

void Anchor::fromString(const char* token)
{
	// Null or empty text leaves both axes as they are; any other unlisted text, such as lower-case
	// "top", throws.
	if (token == nullptr || token[0] == 0)
		return;
	for (const Token& t : s_tokens)
	{
		if (strcmp(token, t.text) == 0)
		{
			if (t.vertical)
				m_vertical = t.code;
			else
				m_horizontal = t.code;
			return;
		}
	}
	lang::throwError(lang::Exception(lang::Format("Invalid anchor: {0}", lang::String(token))));
}

} // game
