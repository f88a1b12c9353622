#ifndef PF_LAUNCHER_H
#define PF_LAUNCHER_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

class LauncherImpl;

/** Hands a URL to the system (the browser for web pages, the mail program for mailto). */
class Launcher : public lang::Object
{
public:
	Launcher();
	~Launcher() override;

	/**
	 * True when the system opened the URL. Only http, https and mailto URLs without control
	 * characters or a leading '-' are handed on; any other text answers false.
	 */
	bool openURL(const lang::String& url);

private:
	lang::Ptr<LauncherImpl> m_impl;
};

} // pf

#endif
