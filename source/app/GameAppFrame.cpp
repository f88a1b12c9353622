/*
 * Runs one frame: it settles the zoom scale, hands the key flags to the script tables, applies
 * volume, tilt and resolution changes, and only then lets the game object update and draw. The
 * smooth zoom and the pinch both write the scale in m_state, the pinch second, so its value
 * replaces the zoom's for that frame. Key events gathered since the last frame wait in
 * m_keyPressed and m_keyReleased until they are published.
 */
#include <app/GameApp.h>
#include <online/leaderboards/GameCenter.h>
#include <script/GameLua.h>
#include <online/ads/iAdDelegate.h>
#include <framework/OSInterface.h>
#include <game/LuaResources.h>
#include <gr/Context.h>
#include <lang/Debug.h>
#include <pf/Accelerometer.h>
#include <pf/WebViewOrientationDispatcher.h>
#include <cfloat>
#include <cmath>

namespace
{

const float s_minScale = 0.01f;
const float s_maxScale = 100.f;

/** The keys whose flags every frame publishes, in this order. */
const framework::App::KeyType s_publishedKeys[] = {framework::App::KEY_LBUTTON, framework::App::KEY_BACK,
	framework::App::KEY_MENU, framework::App::KEY_VOLUME_UP, framework::App::KEY_VOLUME_DOWN};

} // namespace

void GameApp::update(float dt, gr::Context* context, int)
{
	advanceSmoothZoom(dt);
	pinch();
	publishKeys();
	// Reads the "keyPressed" table that publishKeys has just filled, so it has to follow it.
	applyVolumeKeys();
	followTilt(context);
	switchResolution(context);
	{
		gr::Context::RenderScene scene(context);
		m_game->update(dt);
		// The screen behind the game is always opaque, whatever the stored colour's high byte.
		context->clear(unsigned(m_game->getBGColor()) | 0xFF000000u, true, true, true);
		m_game->draw();
	}
	context->present();
	context->statistics.reset();
	// Reset after the update and the drawing, so that a wheel step received before the frame is
	// still visible to both.
	m_game->getTable("cursor").setBoolean("wheelTriggered", false);
}

float GameApp::clampScale(float scale)
{
	return scale < s_minScale ? s_minScale : scale > s_maxScale ? s_maxScale : scale;
}

void GameApp::advanceSmoothZoom(float dt)
{
	GameAppState& s = m_state;
	// An elapsed time of -1 marks that no zoom is running.
	if (!s.smoothZoomEnabled || !(s.smoothZoomElapsed > -1.f))
		return;
	s.smoothZoomElapsed += dt;
	// With a duration of 0.5 and 0.25 elapsed, u is -0.5 and the scale has covered 0.875 of the
	// way.
	const float u = s.smoothZoomElapsed / s.smoothZoomDuration - 1.f;
	// Ease-out cubic from the start scale (u = -1) to the target (u = 0).
	s.scale = s.smoothZoomStart + (u * u * u + 1.f) * (s.smoothZoomTarget - s.smoothZoomStart);
	// Past the end u would be positive and the curve would overshoot, so the scale is set to the
	// target itself.
	if (s.smoothZoomElapsed > s.smoothZoomDuration)
	{
		s.scale = s.smoothZoomTarget;
		s.smoothZoomElapsed = -1.f;
	}
	s.scale = clampScale(s.scale);
}

void GameApp::pinch()
{
	const lang::Array<framework::TouchEvent>& list = touches();
	if (list.size() != 2)
	{
		// Lifting or adding a finger ends the pinch, so the next one takes a fresh reference
		// distance and scale.
		m_zooming = false;
		return;
	}
	const float dx = float(list[1].x) - float(list[0].x);
	const float dy = float(list[1].y) - float(list[0].y);
	const float distance = std::sqrt(dx * dx + dy * dy);
	if (!m_zooming)
	{
		m_zooming = true;
		m_initialDistance = distance;
		m_initialScale = m_state.scale;
	}
	// Two fingers that start at one point give no reference distance: the scale stays.
	if (m_initialDistance > FLT_MIN && m_initialDistance < FLT_MAX)
		m_state.scale = distance / m_initialDistance * m_initialScale;
}

void GameApp::publishKeys()
{
	lua::LuaTable pressed = m_game->getTable("keyPressed");
	lua::LuaTable released = m_game->getTable("keyReleased");
	lua::LuaTable hold = m_game->getTable("keyHold");
	for (KeyType key : s_publishedKeys)
	{
		const char* name = toString(key);
		pressed.setBoolean(name, m_keyPressed[key]);
		released.setBoolean(name, m_keyReleased[key]);
		hold.setBoolean(name, isKeyDown(key));
		// Cleared once published, so a press or release shows in one frame only, while "keyHold"
		// follows the key's current state.
		m_keyPressed[key] = false;
		m_keyReleased[key] = false;
	}
}

void GameApp::applyVolumeKeys()
{
	const lua::LuaTable pressed = m_game->getTable("keyPressed");
	if (pressed.getBoolean("VOLUME_UP") || pressed.getBoolean("ADD"))
		changeVolume(0.1f);
	if (pressed.getBoolean("VOLUME_DOWN") || pressed.getBoolean("SUBTRACT"))
		changeVolume(-0.1f);
}

void GameApp::changeVolume(float step)
{
	// The keys step by tenths: kept on the tenth, steps add up exactly and the saved settings
	// read 0.8 rather than 0.79999995 after two steps down from 1.
	float volume = std::round((m_resources->getMasterVolume() + step) * 10.f) / 10.f;
	if (volume > 1.f)
		volume = 1.f;
	if (volume < 0.f)
		volume = 0.f;
	m_resources->setMasterVolume(volume);
	m_game->getTable("settings").setNumber("volume", volume);
}

void GameApp::followTilt(gr::Context* context)
{
	// Between -0.75 and 0.75 neither branch turns the screen, so a device held near level does not
	// flip back and forth.
	const float a = m_accelerometer->getDataFiltered().y;
	if (context->orientation() == gr::Context::ORIENTATION_1)
	{
		if (a > 0.75f)
			turnTo(gr::Context::ORIENTATION_3);
	}
	else if (a <= -0.75f)
	{
		turnTo(gr::Context::ORIENTATION_1);
	}
}

void GameApp::turnTo(int orientation)
{
	const gr::Context::OrientationType o = gr::Context::OrientationType(orientation);
	if (osInterface() != nullptr)
		osInterface()->setOrientation(o);
	if (m_gameCenter)
		m_gameCenter->setOrientation(orientation);
	if (m_iAd)
		m_iAd->setOrientation();
	// Set before the observer is called, so that an observer reading the global finds the new
	// orientation.
	gCurrentOrientation = orientation;
	if (gOrientationObserver != nullptr)
		gOrientationObserver->onOrientationChanged(o);
}

void GameApp::switchResolution(gr::Context* context)
{
	const bool iphone4 = m_game->isString("deviceModel") && m_game->getString("deviceModel") == lang::String("iphone4");
	if (!iphone4 || !m_game->isBoolean("changeResolution") || !m_game->getBoolean("changeResolution"))
		return;
	const bool full =
		m_game->isString("wantedResolution") && m_game->getString("wantedResolution") == lang::String("FULL");
	if (osInterface() != nullptr)
	{
		if (full)
			osInterface()->setResolution(context->nativeWidth(), context->nativeHeight());
		else
			osInterface()->setResolution(context->nativeWidth() / 2, context->nativeHeight() / 2);
	}
	lang::Debug::printf(full ? "Retina resolution\n" : "Half resolution\n");
	// Withdraws the request, otherwise the resolution would be set again every frame.
	m_game->setBoolean("changeResolution", false);
}
