#include <io/AppDataOutputStream.h>
#include <pf/DeviceIDImpl.h>
#include <pf/linux/InstallIdentifier.h>

namespace pf
{

lang::String DeviceIDImpl::uniqueIdentifier()
{
	// This desktop has no device identifier: one is made per installation and kept with the
	// application's data.
	lang::String folder = io::AppDataOutputStream::rootPath();
	if (folder.length() == 0)
		return lang::String();
	// The app-data streams join names to the root with a separator; the identifier's file must
	// land inside the same folder however the root was spelled.
	if (folder.c_str()[folder.length() - 1] != '/')
		folder = folder + "/";
	return InstallIdentifier::readOrCreate(folder);
}

} // pf
