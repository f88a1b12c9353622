#ifndef UPDATENOTICESETTINGS_H
#define UPDATENOTICESETTINGS_H

#include <lang/String.h>

/**
 * Where the update notice asks for the latest version. The host is a setting of the build (the
 * CMake cache entry MOPT_UPDATE_HOST, empty by default); a player may name another in the
 * application-data file PLAYER_FILE. Without a host there is no update service and the scripts'
 * requests do nothing.
 */
class UpdateNoticeSettings
{
public:
	/** The application-data file whose first line, when it has one, is the host a player chose. */
	static const char* const PLAYER_FILE;

	/** The service's host name, with ":port" when it is not 80; empty for none. */
	lang::String host;

	/** The settings the program was built with. */
	static UpdateNoticeSettings ofBuild();
	/** The settings in force: those of the build until others are set. */
	static const UpdateNoticeSettings& current();
	/** Installs the settings for requests made from now on. */
	static void set(const UpdateNoticeSettings& settings);

	/**
	 * The host a request goes to now: the first line of the player's file (spaces around it
	 * dropped) when the file exists and that line is not empty, else the host in force.
	 */
	static lang::String hostForRequests();
};

#endif
