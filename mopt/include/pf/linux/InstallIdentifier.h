#ifndef PF_LINUX_INSTALLIDENTIFIER_H
#define PF_LINUX_INSTALLIDENTIFIER_H

#include <lang/String.h>

namespace pf
{

/**
 * The installation's own identifier, standing in for a device identifier: 40 lower-case hex
 * digits (160 random bits) kept in the file "deviceIdentifier" of a folder, readable and
 * writable by the user only. The machine's own identifiers are never used, so nothing about the
 * machine can be learnt from it.
 */
class InstallIdentifier
{
public:
	static const char* const FILE_NAME;
	static const int LENGTH = 40;

	/**
	 * The identifier kept in folder (which ends in '/' or is empty for the current folder); made
	 * and stored when the file is missing or does not hold a valid identifier. Empty when the
	 * folder cannot be written or no random bytes can be had.
	 */
	static lang::String readOrCreate(const lang::String& folder);

	/** True for exactly 40 lower-case hex digits. */
	static bool isValid(const char* text, int length);
};

} // pf

#endif
