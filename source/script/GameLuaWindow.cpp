// The game table's window, mouse and process functions: they forward to the application's services.
#include <script/GameLua.h>
#include <numbers/ScriptNumbers.h>
#include <framework/App.h>
#include <framework/OSInterface.h>

/** The window and process services of the application, or null without one. */
static framework::OSInterface* osOf(framework::App* app) { return app != nullptr ? app->osInterface() : nullptr; }

void GameLua::requestExit()
{
	// The shell ends the process after this frame; nothing is saved.
	if (m_app != nullptr)
		m_app->quit(0);
}

void GameLua::captureMouse(bool capture)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->captureMouse(capture);
}

bool GameLua::isMouseCaptured()
{
	framework::OSInterface* os = osOf(m_app);
	return os != nullptr && os->isMouseCaptured();
}

void GameLua::setFullScreenMode(bool on)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->setFullscreen(on);
}

void GameLua::setResolution(float width, float height)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->setResolution(scriptInt(width), scriptInt(height));
}

bool GameLua::isInFullScreenMode()
{
	framework::OSInterface* os = osOf(m_app);
	return os != nullptr && os->isFullscreen();
}

void GameLua::setIsMultitouchMouseWheelSimulationEnabled(bool on)
{
	m_appState.multitouchWheelSimulation = on;
}

bool GameLua::doesMouseClickSetsTouchCount() { return false; }

void GameLua::goToTaskSwitcherLua() {}

void GameLua::setGameOn(bool on)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->allowSleep(!on);
}
