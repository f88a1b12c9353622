#ifndef TESTS_SOURCE_ONLINETESTSUPPORT_H
#define TESTS_SOURCE_ONLINETESTSUPPORT_H

#include "../mopt/framework/Fakes.h"
#include "GameTestSupport.h"
#include "online/ads/ScriptedAdService.h"
#include "online/leaderboards/ScriptedGameService.h"
#include <online/ads/AdService.h>
#include <online/leaderboards/GameCenter.h>
#include <online/leaderboards/GameService.h>
#include <online/ads/iAdDelegate.h>
#include <framework/AppController.h>
#include <framework/MainQueue.h>
#include <lua/LuaStackRestore.h>
#include <algorithm>
#include <memory>

namespace onlinetest
{

/** The application object of the shell in these tests: it runs no frames of its own. */
class ShellApp : public framework::App
{
public:
	explicit ShellApp(framework::OSInterface* os) : framework::App(os) {}
	void update(float, gr::Context*, int) override {}
};

/**
 * A game object on a launched and active shell (recording its screen requests), with scripted
 * game and ad services installed, and script functions that record their calls in "calls".
 * The leaderboards are "c.total" and "c.level"; the achievements "a.first" (icon "first.png"),
 * "a.second" (icon "second.png" from its second definition) and "a.third" (defined in the list
 * part only).
 */
class OnlineTest : public gametest::GameTest
{
protected:
	fwtest::Log shellLog;
	fwtest::RecordingHost host{&shellLog};
	std::unique_ptr<framework::AppController> controller;
	ScriptedGameService service;
	ScriptedAdService adService;
	std::unique_ptr<GameCenter> bridge;
	std::unique_ptr<iAdDelegate> ads;

	void SetUp() override
	{
		GameTest::SetUp();
		framework::MainQueue::clear();
		GameService::setCurrent(&service);
		AdService::setCurrent(&adService);
		controller.reset(new framework::AppController(&host));
		controller->applicationDidFinishLaunching(&configure, &init);
		// The launch points the application-data streams at the shell's folder: back to the test's.
		io::AppDataInputStream::setRootPath(appDataDir.c_str());
		io::AppDataOutputStream::setRootPath(appDataDir.c_str());
		controller->applicationDidBecomeActive();
		game = new GameLua(framework::App::get(), app->state, nullptr, &lua, controller->context());
		run("calls = ''\n"
			"local function record(name) return function(id) calls = calls .. name .. (id and ('(' .. id .. ')') or "
			"'') .. ';' end end\n"
			"enableGameCenter = record('enableGameCenter')\n"
			"disableGameCenter = record('disableGameCenter')\n"
			"hideLoadingInitGameCenter = record('hideLoadingInitGameCenter')\n"
			"hideLoadingLeaderboards = record('hideLoadingLeaderboards')\n"
			"hideLoadingAchievements = record('hideLoadingAchievements')\n"
			"showAchievementPopUp = record('showAchievementPopUp')\n"
			"setIndicatorPositions = record('setIndicatorPositions')\n"
			"leaderboards = { TOTAL = 'c.total', LEVEL = 'c.level' }\n"
			"achievements = { first = { id = 'a.first', icon = 'first.png' }, second = { id = 'a.second' },\n"
			"  secondAgain = { id = 'a.second', icon = 'second.png' }, { id = 'a.third', icon = 'third.png' } }\n");
		shellLog.clear();
	}

	void TearDown() override
	{
		ads.reset();
		bridge.reset();
		game = nullptr;
		controller->applicationWillTerminate();
		controller.reset();
		framework::MainQueue::clear();
		GameService::setCurrent(nullptr);
		AdService::setCurrent(nullptr);
		GameTest::TearDown();
	}

	static void configure(framework::App::Configuration&, framework::OSInterface&) {}
	static framework::App* init(framework::OSInterface* os, gr::Context*) { return new ShellApp(os); }

	/** Runs the answers queued for the main thread, as the shell does between frames. */
	int pump() { return framework::MainQueue::runPending(); }

	bool framesRunning() const { return controller->framesRunning(); }
	std::string calls() { return game->getString("calls").c_str(); }
	void clearCalls() { run("calls = ''"); }

	/** Makes the bridge as start-up does. */
	void makeBridge() { bridge.reset(new GameCenter(framework::App::get(), game.ptr(), controller->context())); }

	/** Start-up's sign-in, answered: the player is signed in and the first loads are waiting. */
	void signIn()
	{
		makeBridge();
		bridge->firstInit();
		ScriptedGameService::take(service.authentications)(GameService::Error());
		service.changeSignIn(true);
		pump();
	}

	/**
	 * The value at a path of keys separated by '/' below the game table ("gameCenter/leaderboards/
	 * c.total/1/score"; keys of digits are numbers) as text: "nil", "true", "false", a number's or
	 * a string's text, or "table".
	 */
	std::string at(const std::string& path)
	{
		lua_State* L = lua.lua();
		lua::LuaStackRestore restore(&lua);
		lua::LuaState::pushTable(L, game.ptr());
		size_t start = 0;
		while (start <= path.size())
		{
			const size_t end = std::min(path.find('/', start), path.size());
			const std::string key = path.substr(start, end - start);
			if (!lua_istable(L, -1))
				return "nil";
			if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos)
				lua_pushnumber(L, std::stoi(key));
			else
				lua_pushstring(L, key.c_str());
			lua_rawget(L, -2);
			start = end + 1;
		}
		switch (lua_type(L, -1))
		{
		case LUA_TNIL: return "nil";
		case LUA_TBOOLEAN: return lua_toboolean(L, -1) ? "true" : "false";
		case LUA_TTABLE: return "table";
		default: return lua_tostring(L, -1);
		}
	}
};

} // onlinetest

#endif
