#include <pf/Launcher.h>
#include <pf/LauncherImpl.h>
#include <pf/UrlOpener.h>
#include <pf/UrlRules.h>

namespace pf
{

Launcher::Launcher() : m_impl(new LauncherImpl) {}

Launcher::~Launcher() {}

bool Launcher::openURL(const lang::String& url) { return m_impl->openURL(url); }

bool LauncherImpl::openURL(const lang::String& url)
{
	// Texts from scripts and pages reach the system only as web or mail addresses.
	if (!UrlRules::isOpenable(url))
		return false;
	return UrlOpener::current()->open(url);
}

} // pf
