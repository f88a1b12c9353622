// The game table's camera and zoom functions, and the switches of the world they show.
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <numbers/DrawingNumbers.h>

void GameLua::setBGColor(float r, float g, float b) { m_bgColor = DrawingNumbers::packedRgb(r, g, b); }

void GameLua::enableSmoothZooming(bool on)
{
	m_appState.smoothZoomEnabled = on;
}

void GameLua::setPhysicsSimulationScale(float scale) { m_camera.physicsScale = scale; }

void GameLua::setTopLeft(float x, float y)
{
	m_camera.left = x;
	m_camera.top = y;
}

void GameLua::setMaxWorldScale(float scale)
{
	m_appState.maxContinuingScale = scale;
}

void GameLua::setWorldScale(float scale)
{
	m_camera.worldScale = scale;
	m_appState.scale = scale;
	m_appState.previousScale = scale;
}

void GameLua::setPhysicsEnabled(bool on) { m_gameWorld->setPhysicsEnabled(on); }

bool GameLua::isPhysicsEnabled() const { return m_gameWorld->isPhysicsEnabled(); }

bool GameLua::isEditing() const { return m_gameWorld->isEditing(); }

void GameLua::setEditing(bool on)
{
	m_gameWorld->setEditing(on);
	// Edited particle-system tables are read again at their next use.
	if (m_particleManager != nullptr)
		m_particleManager->clearParticleCache();
}
