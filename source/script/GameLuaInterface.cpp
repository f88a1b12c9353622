/*
 * Lets the scripts control the window, the mouse, the camera and some switches of the world.
 * Requests to the operating system go through osOf and changes to the application's zoom state
 * through appStateOf. Both give null when there is no application or it lacks that part, and the
 * functions using them then skip that step or answer false. Camera values are stored in this
 * object, and the physics and editing switches are passed to the world.
 */
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <numbers/DrawingNumbers.h>
#include <script/GameAppState.h>
#include <numbers/ScriptNumbers.h>
#include <framework/App.h>
#include <framework/OSInterface.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/throwError.h>

namespace
{

/** The application's zoom and audio state, or null when the application keeps none. */
GameAppState* appStateOf(framework::App* app)
{
	// The cast gives null for a null application as well as for one of another type, so callers
	// test only the result.
	GameAppStateOwner* owner = dynamic_cast<GameAppStateOwner*>(app);
	return owner != nullptr ? &owner->gameAppState() : nullptr;
}

framework::OSInterface* osOf(framework::App* app) { return app != nullptr ? app->osInterface() : nullptr; }

} // namespace

void GameLua::requestExit()
{
	// The shell ends the process after this frame; nothing is saved.
	if (m_app != nullptr)
		m_app->quit(0);
}

void GameLua::print(lang::String text) { lang::Debug::printf("%s", text.c_str()); }

// Only the packed colour is stored here; nothing is drawn.
void GameLua::setBGColor(float r, float g, float b) { m_bgColor = DrawingNumbers::packedRgb(r, g, b); }

void GameLua::captureMouse(bool capture)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->captureMouse(capture);
}

bool GameLua::isMouseCaptured()
{
	framework::OSInterface* os = osOf(m_app);
	// Without an operating system interface the answer is false; the null test must stay in front
	// of the call.
	return os != nullptr && os->isMouseCaptured();
}

void GameLua::setFullScreenMode(bool on)
{
	if (framework::OSInterface* os = osOf(m_app))
		os->setFullscreen(on);
}

void GameLua::setResolution(float width, float height)
{
	// Script numbers arrive as floats, so both sizes are converted to whole numbers first.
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
	if (GameAppState* state = appStateOf(m_app))
		state->multitouchWheelSimulation = on;
}

// The answer is fixed and does not depend on the wheel simulation switch above.
bool GameLua::doesMouseClickSetsTouchCount() { return false; }

void GameLua::enableSmoothZooming(bool on)
{
	if (GameAppState* state = appStateOf(m_app))
		state->smoothZoomEnabled = on;
}

void GameLua::setPhysicsSimulationScale(float scale) { m_camera.physicsScale = scale; }

void GameLua::setPhysicsEnabled(bool on) { m_gameWorld->setPhysicsEnabled(on); }

bool GameLua::isPhysicsEnabled() const { return m_gameWorld->isPhysicsEnabled(); }

void GameLua::setTopLeft(float x, float y)
{
	m_camera.left = x;
	m_camera.top = y;
}

void GameLua::setMaxWorldScale(float scale)
{
	if (GameAppState* state = appStateOf(m_app))
		state->maxContinuingScale = scale;
}

bool GameLua::isEditing() const { return m_gameWorld->isEditing(); }

void GameLua::setEditing(bool on)
{
	m_gameWorld->setEditing(on);
	// Edited particle-system tables are read again at their next use.
	if (m_particleManager != nullptr)
		m_particleManager->clearParticleCache();
}

void GameLua::setWorldScale(float scale)
{
	// The camera takes the scale even when the application keeps no zoom state.
	m_camera.worldScale = scale;
	if (GameAppState* state = appStateOf(m_app))
	{
		// Both fields must change together, because their difference counts as a zoom step, half
		// of which is added to "zoomLevel" each frame. Going from 1.0 to 1.5 in scale alone would
		// add 0.25 per frame until previousScale followed.
		state->scale = scale;
		state->previousScale = scale;
	}
}

// The argument is not passed on, so the exception does not carry the script's text.
void GameLua::throwException(lang::String) { lang::throwError(lang::Exception()); }

void GameLua::goToTaskSwitcherLua() {}

void GameLua::setGameOn(bool on)
{
	// The sense is reversed: game on means that sleep is not allowed.
	if (framework::OSInterface* os = osOf(m_app))
		os->allowSleep(!on);
}

void GameLua::printGlobals()
{
	lua::walkTable(*this, [](const lua::LuaTableEntry& entry) {
		// Functions are skipped whatever their key, which leaves the names of the plain values and
		// tables.
		if (entry.valueType() == lua::LuaState::FUNCTION)
			return;
		if (entry.keyType() == lua::LuaState::STRING)
			lang::Debug::printf("Name: %s\n", entry.keyString().c_str());
		else if (entry.keyType() == lua::LuaState::NUMBER)
			lang::Debug::printf("Number: %f\n", double(entry.keyNumber()));
	});
}

int GameLua::setGameParameters(lua::LuaState* state)
{
	// Anything but a table on top of the stack is ignored without an error.
	if (state->top() < 1 || !state->isTable(-1))
		return 0;
	const lua::LuaStackTable parameters = lua::LuaStackTable::at(state->lua(), -1);
	// The type is checked first, so a number or string here does not change the setting.
	if (parameters.isBoolean("deterministicPhysics"))
		m_deterministicPhysics = parameters.getBoolean("deterministicPhysics");
	return 0;
}
