/*
 * Chooses what opens URLs: the opener installed through setCurrent, or the xdg-open one while none
 * is.
 */
#include <pf/UrlOpener.h>
#include <pf/linux/XdgOpenUrlOpener.h>

namespace pf
{

namespace
{

UrlOpener* s_opener = nullptr;

} // namespace

UrlOpener* UrlOpener::current()
{
	static XdgOpenUrlOpener s_desktop;
	return s_opener != nullptr ? s_opener : &s_desktop;
}

void UrlOpener::setCurrent(UrlOpener* opener) { s_opener = opener; }

} // pf
