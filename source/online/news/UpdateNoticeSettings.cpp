#include <online/news/UpdateNoticeSettings.h>
#include <io/AppDataInputStream.h>
#include <string>

// The build's host (CMake: MOPT_UPDATE_HOST); builds that do not pass it have none.
#ifndef MOPT_UPDATE_HOST
#define MOPT_UPDATE_HOST ""
#endif

const char* const UpdateNoticeSettings::PLAYER_FILE = "updatehost.txt";

namespace
{

UpdateNoticeSettings& installedSettings()
{
	static UpdateNoticeSettings settings = UpdateNoticeSettings::ofBuild();
	return settings;
}

/** The first line of the player's file without the spaces around it; "" without the file. */
std::string playerHost()
{
	// A host name is short: only the start of the file is read.
	char text[256];
	int size = 0;
	try
	{
		io::AppDataInputStream in(UpdateNoticeSettings::PLAYER_FILE);
		for (int n; size < int(sizeof(text)) && (n = in.read(text + size, int(sizeof(text)) - size)) > 0;)
			size += n;
	}
	catch (...)
	{
		return "";
	}
	std::string line(text, size_t(size));
	line = line.substr(0, line.find_first_of("\r\n"));
	const size_t first = line.find_first_not_of(" \t");
	if (first == std::string::npos)
		return "";
	return line.substr(first, line.find_last_not_of(" \t") + 1 - first);
}

} // namespace

UpdateNoticeSettings UpdateNoticeSettings::ofBuild()
{
	UpdateNoticeSettings settings;
	settings.host = MOPT_UPDATE_HOST;
	return settings;
}

const UpdateNoticeSettings& UpdateNoticeSettings::current() { return installedSettings(); }

void UpdateNoticeSettings::set(const UpdateNoticeSettings& settings) { installedSettings() = settings; }

lang::String UpdateNoticeSettings::hostForRequests()
{
	const std::string player = playerHost();
	return player.empty() ? current().host : lang::String(player.c_str());
}
