#include <files/SaveFileNames.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

bool SaveFileNames::climbsOut(const lang::String& name)
{
	const char* text = name.c_str();
	const char* step = text;
	for (const char* p = text;; ++p)
	{
		if (*p == '/' || *p == '\\' || *p == 0)
		{
			if (p - step == 2 && step[0] == '.' && step[1] == '.')
				return true;
			if (*p == 0)
				return false;
			step = p + 1;
		}
	}
}

void SaveFileNames::requireInside(const lang::String& name, const lang::String& shownAs, const char* folder)
{
	if (climbsOut(name))
		lang::throwError(lang::Exception(lang::Format("Cannot save {0} outside the {1}", shownAs, folder)));
}
