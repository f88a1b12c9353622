/*
 * Hands a received version to the scripts, then lowers the flag.
 */
#include "GameLua.h"

void GameLua::deliverVersionNotice()
{
	if (!m_versionReceived)
		return;
	call("latestVersionNumberReceived", m_latestVersion, m_latestVersionUrl);
	m_versionReceived = false;
}
