#ifndef SYSTEMVERSION_H
#define SYSTEMVERSION_H

#include <lang/String.h>

/** System versions as text ("4.2.1"), compared the way the system compares them. */
class SystemVersion
{
public:
	/**
	 * Negative, 0 or positive as a sorts before, with or after b. Runs of digits compare as
	 * numbers ("4.10" after "4.9", "04" equal to "4"); other characters compare as bytes, and
	 * a text that is the start of the other sorts first.
	 */
	static int compare(const lang::String& a, const lang::String& b);

	/** Whether version is not below minimum. */
	static bool atLeast(const lang::String& version, const char* minimum) { return compare(version, minimum) >= 0; }
};

#endif
