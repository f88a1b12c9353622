#ifndef PF_URLRULES_H
#define PF_URLRULES_H

#include <lang/String.h>

namespace pf
{

/**
 * Checks on URL texts that come from scripts and pages before the system acts on them.
 */
class UrlRules
{
public:
	/**
	 * True for a URL that may be handed to the system's opener: its scheme is http, https or
	 * mailto (in any case), it holds no control character (below 0x20, or 0x7f) and it does not
	 * begin with '-' (which an opener could take for an option).
	 */
	static bool isOpenable(const lang::String& url);

	/** The scheme in lower case, without the ':'; empty when the text has no valid scheme. */
	static lang::String scheme(const lang::String& url);

	/**
	 * The origin: lower-case scheme, "://" and the lower-case authority without user info
	 * ("https://example.com:8080"); for a URL without an authority just the scheme and ":".
	 * Empty when the text has no scheme.
	 */
	static lang::String origin(const lang::String& url);

	/** Decodes %XX escapes (the bytes form UTF-8); a '%' not followed by two hex digits stays. */
	static lang::String percentDecode(const lang::String& text);
};

} // pf

#endif
