/*
 * Signs the local player in through the game service and makes itself known to the Lua side and
 * the activation listeners for as long as it lives. Both firstInit and init lead to the same
 * authenticate call, which ignores its flag.
 */
#include "GameCenter.h"
#include "GameLua.h"
#include <lang/Debug.h>

GameCenter::GameCenter(framework::App* app, GameLua* game, gr::Context* context) :
	m_app(app),
	m_lua(game),
	m_context(context),
	m_service(&GameService::current())
{
	framework::AppActivationListeners::s_listeners.add(this);
	if (m_lua != nullptr)
		m_lua->prepareGameCenter(this);
}

GameCenter::~GameCenter()
{
	m_handOff.close();
	lang::Array<framework::AppActivationListener*>& listeners = framework::AppActivationListeners::s_listeners;
	// Going from the end down, a removal does not shift entries still to be visited.
	for (int i = listeners.size() - 1; i >= 0; --i)
		if (listeners[i] == this)
			listeners.remove(i);
	if (m_lua != nullptr)
		m_lua->prepareGameCenter(nullptr);
}

bool GameCenter::isGameCenterAvailable()
{
	return GameService::current().isAvailable();
}

void GameCenter::firstInit()
{
	authenticate(false);
}

void GameCenter::init()
{
	authenticate(true);
}

void GameCenter::setOrientation(int)
{
}

void GameCenter::authenticate(bool)
{
	// Without an available service nothing is started and no result is logged.
	if (!m_service->isAvailable())
		return;
	m_service->authenticateLocalPlayer(m_handOff.deliver<const GameService::Error&>([](const GameService::Error& error) {
		lang::Debug::printf(error.failed() ? "authenticateWithCompletionHandler failed!\n"
			: "authenticateWithCompletionHandler succeeded!\n");
	}));
}

void GameCenter::onBecomeActive()
{
}
