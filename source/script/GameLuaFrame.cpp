#include <script/GameLua.h>
#include <script/GameAudioSettings.h>
#include <world/GameWorld.h>
#include <framework/App.h>
#include <game/Resources.h>
#include <gr/Context.h>
#include <cstdio>

void GameLua::update(float dt)
{
	startAudioIfAllowed();
	publishScreenZoomAndTouches();

	m_gameWorld->advance(dt);

	deliverVersionNotice();
	call("update", dt, dt);

	// The frame's last step: the game's particles advance while the world runs.
	if (m_gameWorld->isPhysicsEnabled())
		m_particleManager->update(dt, true, m_context);
}

float GameLua::stepAccumulator() const { return m_gameWorld->stepAccumulator(); }

void GameLua::startAudioIfAllowed()
{
	if (!m_appState.audioActive)
		return;
	// As at activation: only a saved "audioEnabled" = false keeps the sound off.
	if (!audioEnabledBySettings(*this))
		return;
	if (m_resources != nullptr && m_resources->getAudioOutput() != nullptr)
		m_resources->startAudioOutput();
}

void GameLua::publishScreenZoomAndTouches()
{
	setNumber("screenWidth", float(m_context->width()));
	setNumber("screenHeight", float(m_context->height()));

	// Half of the zoom step the application made goes to "zoomLevel" every frame until the
	// application takes its reference scale along.
	if (m_appState.scale != m_appState.previousScale)
		setNumber("zoomLevel", getNumber("zoomLevel") + (m_appState.scale - m_appState.previousScale) * 0.5f);

	// {["<id>"] = {x, y}, ...}: made anew every frame.
	lua::LuaTable touches(state());
	int count = 0;
	if (m_app != nullptr)
	{
		const lang::Array<framework::TouchEvent>& active = m_app->touches();
		count = active.size();
		for (int i = 0; i < count; ++i)
		{
			char key[16];
			std::snprintf(key, sizeof(key), "%d", int(active[i].id));
			lua::LuaTable position(state());
			position.setNumber(1, float(active[i].x));
			position.setNumber(2, float(active[i].y));
			touches.setTable(key, position);
		}
	}
	setTable("touches", touches);
	setNumber("touchcount", float(count));
}
