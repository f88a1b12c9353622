#include <io/AppDataOutputStream.h>
#include <pf/DeviceIDImpl.h>
#include <pf/linux/InstallIdentifier.h>

namespace pf
{

lang::String DeviceIDImpl::uniqueIdentifier()
{
	// This desktop has no device identifier: one is made per installation and kept with the
	// application's data.
	if (io::AppDataOutputStream::rootPath().length() == 0)
		return lang::String();
	// The identifier's file lands inside the same folder as the app-data streams' files, however
	// the root was spelled: the root as their paths begin with it, ending in '/'.
	return InstallIdentifier::readOrCreate(io::AppDataOutputStream::pathOf(""));
}

} // pf
