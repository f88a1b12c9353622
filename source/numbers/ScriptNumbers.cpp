/*
 * Converts script floats to int and refuses out-of-range ones with an error that names the calling
 * function and the value.
 */
#include <numbers/ScriptNumbers.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/Math.h>
#include <lang/throwError.h>

int scriptInt(float value) { return lang::Math::truncateToInt(value); }

void requireWithin(const char* function, const char* what, float value, float limit)
{
	if (!isWithin(value, limit))
		lang::throwError(lang::Exception(
			lang::Format("{0}: {1} must be a number between -{2} and {2}, not {3}", function, what, limit, value)));
}

void requireAmount(const char* function, const char* what, float value, float limit)
{
	// Written as a negated range test so that NaN, which fails both comparisons, is refused too; 0
	// and limit themselves pass.
	if (!(value >= 0 && value <= limit))
		lang::throwError(lang::Exception(
			lang::Format("{0}: {1} must be a number between 0 and {2}, not {3}", function, what, limit, value)));
}
