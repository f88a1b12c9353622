#ifndef PF_URLOPENER_H
#define PF_URLOPENER_H

#include <lang/String.h>

namespace pf
{

/**
 * The system's handler for URLs (the desktop's default browser or mail program). The launcher
 * and the web view hand it only URLs that pass pf::UrlRules::isOpenable.
 */
class UrlOpener
{
public:
	virtual ~UrlOpener() {}

	/** True when the system accepted the URL. */
	virtual bool open(const lang::String& url) = 0;

	/** The opener in use: the one set last, else the desktop's own (xdg-open). */
	static UrlOpener* current();
	/** Replaces the opener (not owned); null restores the desktop's own. */
	static void setCurrent(UrlOpener* opener);
};

} // pf

#endif
