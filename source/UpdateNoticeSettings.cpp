/*
 * Keeps one settings object, built on first use; set() overwrites it in place, so references from
 * current() see the change.
 */
#include "UpdateNoticeSettings.h"

namespace
{

UpdateNoticeSettings& installedSettings()
{
	static UpdateNoticeSettings settings;
	return settings;
}

} // namespace

const UpdateNoticeSettings& UpdateNoticeSettings::current() { return installedSettings(); }

void UpdateNoticeSettings::set(const UpdateNoticeSettings& settings) { installedSettings() = settings; }
