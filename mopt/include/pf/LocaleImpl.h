#ifndef PF_LOCALEIMPL_H
#define PF_LOCALEIMPL_H

#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace pf
{

/** The platform side of pf::Locale. */
class LocaleImpl : public lang::Object
{
public:
	/** Reads one environment variable; null when it is unset. */
	typedef const char* (*EnvironmentLookup)(const char* name);

	/**
	 * The user's languages as language tags ("en", "en-GB", "zh-Hans"), most preferred first:
	 * the entries of LANGUAGE (a ':'-separated list), then the locale that LC_ALL, LC_MESSAGES or
	 * LANG names (the first that is set and not empty). Codesets (".UTF-8") and modifiers
	 * ("@euro") are dropped, '_' becomes '-', "C" and "POSIX" are skipped, and a language named
	 * twice is listed once. LANGUAGE counts only when that locale is not "C" or "POSIX", as in
	 * the C library's message lookup.
	 */
	static lang::Array<lang::String> systemLanguages(EnvironmentLookup lookup);

	/**
	 * The locale code of one language tag: a 2-character tag becomes lower case, '_' and upper
	 * case ("FI" gives "fi_FI"); any other tag has its '-' turned into '_', and then exactly
	 * "zh_Hans" becomes "zh_CN" and exactly "zh_Hant" becomes "zh_TW".
	 */
	static lang::String toLocaleCode(const lang::String& language);
};

} // pf

#endif
