// The game table's theme layer drawing: sky and background layers, ground and foreground
// layers, and one layer on its own. The tiling and placement are ThemeDrawing's.
#include <script/GameLua.h>
#include <numbers/DrawingNumbers.h>
#include <numbers/ScriptNumbers.h>
#include <drawing/GameRenderState.h>
#include <themes/ThemeDrawing.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>
#include <lang/Debug.h>
#include <cmath>

namespace
{

ThemeDrawing::View viewOf(float left, float top, float worldScale, float physicsScale)
{
	ThemeDrawing::View view;
	view.left = left;
	view.top = top;
	view.worldScale = worldScale;
	view.physicsScale = physicsScale;
	return view;
}

} // namespace

void GameLua::drawBackground()
{
	ThemeDrawing drawing(
		m_context, m_resources, viewOf(m_topLeft[0], m_topLeft[1], m_worldScale, m_physicsSimulationScale));
	m_bgColor = DrawingNumbers::packedRgb(m_skyColor[0], m_skyColor[1], m_skyColor[2]);
	gr::RenderState2D& state = *m_context->getRenderState2D();
	GameRenderState::setTranslation(state, -m_topLeft[0], -m_topLeft[1]);
	GameRenderState::setAngle(state, 0);

	// Scroll and drift advance once per call while the game runs, whatever the frame's length.
	const bool moving = !isEditing() && isPhysicsEnabled();
	for (int i = 0; i < m_backgroundLayers.size(); ++i)
	{
		ThemeLayerData& layer = m_backgroundLayers[i];
		drawing.advanceScroll(layer, moving);
		drawing.drawTiles(layer, layer.scroll, layer.parallax, false);
		if (moving)
			drawing.driftSprites(layer);
		drawing.drawSprites(layer, layer.parallax);
	}
}

void GameLua::drawForegroundNative()
{
	ThemeDrawing drawing(
		m_context, m_resources, viewOf(m_topLeft[0], m_topLeft[1], m_worldScale, m_physicsSimulationScale));

	// The ground fills the screen from the bottom edge of the first foreground layer's tiles down.
	float groundTop = -m_topLeft[1];
	if (m_foregroundLayers.size() > 0)
	{
		const ThemeLayerData& first = m_foregroundLayers[0];
		groundTop = float(first.height - first.pivotY) * first.scale - m_topLeft[1];
	}
	const int y0 = scriptInt(groundTop * m_worldScale);
	drawRect(m_groundColor[0] / 255.f, m_groundColor[1] / 255.f, m_groundColor[2] / 255.f, 1.f, 0.f, float(y0),
		float(m_context->width()), float(m_context->height() + 1), false);

	const bool moving = !isEditing() && isPhysicsEnabled();
	for (int i = 0; i < m_foregroundLayers.size(); ++i)
	{
		ThemeLayerData& layer = m_foregroundLayers[i];
		drawing.advanceScroll(layer, moving);
		drawing.drawTiles(layer, layer.scroll, layer.parallax, false);
		drawing.drawSprites(layer, layer.parallax);
	}
}

void GameLua::drawLayer(float index)
{
	// The index may run once past the last layer and wrap; any other draws nothing (also before
	// any theme): a frame is not ended for a layer that is not there.
	const int layers = m_backgroundLayers.size() + m_foregroundLayers.size();
	int i = scriptInt(index);
	if (!std::isfinite(index) || i < 0 || i >= 2 * layers)
	{
		lang::Debug::printf(
			"drawLayer: layer index %g is outside the theme's %d layers: nothing is drawn\n", double(index), layers);
		return;
	}
	if (i >= layers)
		i -= layers;

	ThemeDrawing drawing(
		m_context, m_resources, viewOf(m_topLeft[0], m_topLeft[1], m_worldScale, m_physicsSimulationScale));
	m_bgColor = DrawingNumbers::packedRgb(m_skyColor[0], m_skyColor[1], m_skyColor[2]);
	GameRenderState::setAngle(*m_context->getRenderState2D(), 0);
	const int backgrounds = m_backgroundLayers.size();
	const ThemeLayerData& layer = i < backgrounds ? m_backgroundLayers[i] : m_foregroundLayers[i - backgrounds];
	const float period = float(layer.width) * layer.scale;
	const float scroll =
		layer.scroll != 0 && DrawingNumbers::isUsableDivisor(period) ? std::fmod(layer.scroll, period) : 0.f;
	drawing.drawTiles(layer, scroll, 1.f, true);
	drawing.drawSprites(layer, 1.f);
}
