#ifndef PF_LAUNCHERIMPL_H
#define PF_LAUNCHERIMPL_H

#include <lang/Object.h>
#include <lang/String.h>

namespace pf
{

/** The platform side of pf::Launcher: checks the URL and passes it to the system's opener. */
class LauncherImpl : public lang::Object
{
public:
	bool openURL(const lang::String& url);
};

} // pf

#endif
