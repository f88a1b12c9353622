#include <io/AppDataOutputStream.h>
#include <pf/DeviceIDImpl.h>
#include <pf/linux/InstallIdentifier.h>

namespace pf
{

lang::String DeviceIDImpl::uniqueIdentifier()
{
	// This desktop has no device identifier: one is made per installation and kept with the
	// application's data.
	const lang::String& folder = io::AppDataOutputStream::rootPath();
	if (folder.length() == 0)
		return lang::String();
	return InstallIdentifier::readOrCreate(folder);
}

} // pf
