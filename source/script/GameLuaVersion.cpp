#include <script/GameLua.h>
#include <online/news/UpdateNotice.h>
#include <lua/LuaStackRestore.h>

// The update notice's script functions: the worker lives in UpdateNotice; the game table gives it
// the scripts' version and hands its answer to the scripts between frames.

void GameLua::requestLatestVersionNumber()
{
	lang::String version("1.0.0");
	{
		lua::LuaStackRestore restore(state());
		pushMember("gameVersionNumber");
		if (state()->type(-1) == lua::LuaState::STRING)
			version = state()->toString(-1);
	}
	m_updateNotice->request(version);
}

void GameLua::checkForUpdates() { m_updateNotice->startIdle(); }

void GameLua::callVersionUpdater() {}

void GameLua::updateCheckProc() { m_updateNotice->updateCheckProc(); }

void GameLua::latestVersionProc(lang::String url) { m_updateNotice->latestVersionProc(url); }

void GameLua::waitForVersionRequest() { m_updateNotice->wait(); }

void GameLua::deliverVersionNotice()
{
	lang::String latest, url;
	if (m_updateNotice->take(latest, url))
		call("latestVersionNumberReceived", latest, url);
}
