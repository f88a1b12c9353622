/*
 * Keeps the end of a long name: 4 marker bytes plus 124 make exactly 128.
 */
#include "openFailureName.h"

namespace io
{

lang::String openFailureName(const lang::String& name)
{
	enum
	{
		MAX_SHOWN = 128,
		TAIL = 124
	};
	if (name.length() <= MAX_SHOWN)
		return name;
	lang::String shown("... ");
	shown.append(name, name.length() - TAIL);
	return shown;
}

} // io
