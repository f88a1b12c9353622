#ifndef GAMECENTER_H
#define GAMECENTER_H

#include "GameService.h"
#include "MainThreadHandOff.h"
#include <framework/AppActivationListener.h>
#include <lang/String.h>

namespace framework
{
class App;
}
namespace gr
{
class Context;
}

class GameLua;

/**
 * The bridge between the game object and the leaderboard and achievement service: signs the
 * local player in, reports scores and achievements, loads what the scripts show, and opens the
 * service's own views while the frame loop is paused. Every answer of the service reaches the
 * game object on the main thread between frames; answers that arrive after the bridge is gone
 * are dropped. Owned by the application object, which keeps the game object alive longer.
 */
class GameCenter : private framework::AppActivationListener
{
public:
	/**
	 * Uses the service installed at this moment (GameService::current). Hands itself to the game
	 * object at once, so that the scripts can ask for a sign-in before any player is signed in.
	 */
	GameCenter(framework::App* app, GameLua* game, gr::Context* context);
	~GameCenter();

	/** Whether the service in use exists on this system. */
	static bool isGameCenterAvailable();

	/** The sign-in at start-up: its failures show no alert. */
	void firstInit();

	/** The sign-in that the scripts ask for: its failures may show an alert. */
	void init();

	/** The screen turned (0 to 3); the service's views need nothing for it. */
	void setOrientation(int orientation);

private:
	framework::App* m_app;
	GameLua* m_lua;
	gr::Context* m_context;
	GameService* m_service;
	MainThreadHandOff m_handOff;

	void authenticate(bool showAlert);

	void onBecomeActive() override;
	void onResignActive() override {}

	GameCenter(const GameCenter&) = delete;
	GameCenter& operator=(const GameCenter&) = delete;
};

#endif
