#ifndef UPDATENOTICESETTINGS_H
#define UPDATENOTICESETTINGS_H

#include <lang/String.h>

/**
 * Where the update notice asks for the latest version, as a setting of the build. Without a host
 * (the default) there is no update service and the scripts' requests do nothing.
 */
class UpdateNoticeSettings
{
public:
	/** The service's host name, with ":port" when it is not 80; empty for none. */
	lang::String host;

	/** The settings in force. */
	static const UpdateNoticeSettings& current();
	/** Installs the settings for requests made from now on. */
	static void set(const UpdateNoticeSettings& settings);
};

#endif
