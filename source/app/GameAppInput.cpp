/*
 * Receives input and activation between frames and stores it for the next one: keys as flags, the
 * cursor and wheel in the script table "cursor", the zoom in m_state. With smooth zoom enabled the
 * wheel only sets a start, a target and a time, and the frame update moves the scale.
 */
#include <app/GameApp.h>
#include <online/rating/GameAppirater.h>
#include <script/GameAudioSettings.h>
#include <script/GameLua.h>
#include <game/LuaResources.h>
#include <pf/Accelerometer.h>

void GameApp::keyDown(KeyType key)
{
	// The key indexes a fixed array, so values outside it are dropped.
	if (key >= 0 && key < KEY_COUNT)
		m_keyPressed[key] = true;
}

void GameApp::keyUp(KeyType key)
{
	if (key >= 0 && key < KEY_COUNT)
		m_keyReleased[key] = true;
}

void GameApp::mouseMove(int x, int y)
{
	if (m_game == nullptr)
		return;
	lua::LuaTable cursor = m_game->getTable("cursor");
	cursor.setNumber("x", float(x));
	cursor.setNumber("y", float(y));
}

void GameApp::mouseWheel(int steps)
{
	GameAppState& s = m_state;
	// One step is 0.1 below scale 1 and 0.2 from there on; Shift cuts these to 0.005 and 0.01.
	const float step = (s.scale < 1.f ? 0.1f : 0.2f) * (isKeyDown(KEY_SHIFT) ? 0.05f : 1.f);
	if (s.smoothZoomEnabled)
	{
		s.previousScale = s.scale;
		const bool running = s.smoothZoomElapsed > -1.f;
		if (running && s.scale > 0.6f && s.scale < s.maxContinuingScale)
		{
			// A wheel step during a zoom extends it and keeps its end time.
			s.smoothZoomTarget = clampScale(s.smoothZoomTarget + float(steps) * 0.5f * step);
			s.smoothZoomStart = s.scale;
			s.smoothZoomDuration = 1.f - s.smoothZoomElapsed;
			s.smoothZoomElapsed = 0.f;
		}
		else
		{
			s.smoothZoomTarget = clampScale(s.scale + step * float(steps));
			s.smoothZoomStart = s.scale;
			// Zero elapsed starts the zoom, as any value above -1 counts as running.
			s.smoothZoomElapsed = 0.f;
			s.smoothZoomDuration = 0.5f;
		}
	}
	else if (!isKeyDown(KEY_CONTROL))
	{
		s.previousScale = s.scale;
		if ((steps < 0 && s.scale > 0.01f) || (steps > 0 && s.scale < 100.f))
			s.scale += step * float(steps);
		s.scale = clampScale(s.scale);
	}
	if (m_game != nullptr)
	{
		lua::LuaTable cursor = m_game->getTable("cursor");
		cursor.setNumber("wheel", float(steps));
		cursor.setBoolean("wheelTriggered", true);
	}
}

void GameApp::activate(bool active)
{
	framework::App::activate(active);
	if (m_game != nullptr)
		m_game->activate(active);
	if (m_accelerometer != nullptr)
	{
		if (active)
			m_accelerometer->start();
		else
			m_accelerometer->stop();
	}
	if (active)
		GameAppirater::appBecameActive();
}

bool GameApp::activateAudio(bool active)
{
	m_state.audioActive = active;
	game::Resources& resources = m_resources->getResources();
	if (!active)
	{
		resources.stopAudioInput();
		resources.stopAudioOutput();
		return true;
	}
	// Without a game object there are no settings to ask, and the output counts as enabled.
	const bool enabled = m_game == nullptr || audioEnabledBySettings(*m_game);
	bool started = true;
	if (enabled && resources.getAudioOutput() != nullptr)
		started = resources.startAudioOutput();
	if (resources.getAudioInput() != nullptr)
		resources.startAudioInput();
	// Only a failed start of the output is reported; the input's result is not looked at.
	return started;
}
