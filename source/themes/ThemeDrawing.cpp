/*
 * Turns layer data and the camera into render state settings and sprite draws. The background and
 * foreground passes first advance a layer's stored scroll, then draw its tiles and its theme
 * sprites over them, so each call with moving set is one step of the animation. Drawing a single
 * layer leaves the stored scroll alone. All steps share one render state and set what they need
 * without restoring it.
 */
#include <themes/ThemeDrawing.h>
#include <themes/ThemeLayers.h>
#include <drawing/ScreenShapes.h>
#include <numbers/ScriptNumbers.h>
#include <numbers/DrawingNumbers.h>
#include <game/Anchor.h>
#include <game/Resources.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>
#include <lang/Debug.h>
#include <cmath>

namespace
{

const game::Anchor s_pivot(game::Anchor::VPIVOT, game::Anchor::HPIVOT);

} // namespace

ThemeDrawing::ThemeDrawing(gr::Context* context, game::Resources* resources, const View& view) :
	m_context(context), m_resources(resources), m_view(view)
{
}

bool ThemeDrawing::canTile(const Layer& layer, float parallax) const
{
	// Each of these is a divisor or the step of the tile loop, so one bad value rules out tiling.
	return layer.width > 0 && DrawingNumbers::isPositiveFinite(layer.scale) &&
		DrawingNumbers::isPositiveFinite(parallax) && DrawingNumbers::isPositiveFinite(m_view.worldScale);
}

void ThemeDrawing::drawTiles(const Layer& layer, float scroll, float parallax, bool wholeUnits)
{
	if (m_resources == nullptr || !canTile(layer, parallax))
		return;
	const float scale = layer.scale;
	const float width = float(layer.width);
	const float worldScale = m_view.worldScale;
	const float tileWidth = width * scale;
	// The remainder takes the sign of the sum, so it lies between minus and plus one tile width.
	// Width 100, scale 2, parallax 0.5, scroll 0 and camera left 250 give 125 modulo 200 = 125.
	const float offset = float(std::fmod((double(scroll) + double(m_view.left)) * double(parallax), double(tileWidth)));
	// In layer units this lies from two tile widths left of the screen edge up to the edge: -(200
	// + 125) / 2 = -162.5 in the example.
	const float t = -(tileWidth + offset) * (1.f / scale);
	const float x0 = std::trunc(t);
	// The right screen edge in layer units. A tile is placed by its pivot and begins pivotX
	// further left, so the loop must run that much longer.
	const float limit = float(m_context->width()) * (1.f / scale) / worldScale + float(layer.pivotX);
	const float ty = -m_view.top * (1.f / scale);
	// An infinite start would never reach the limit, and NaN would slip through the tile count
	// test below.
	if (!std::isfinite(t) || !std::isfinite(limit) || !std::isfinite(ty))
		return;
	// Tiles far narrower than a pixel are not worth drawing, and their count has no bound.
	const double tiles = (double(limit) - double(x0)) / double(width);
	if (tiles > double(MAX_TILES_PER_PIXEL) * double(m_context->width() > 0 ? m_context->width() : 1) + 4.0)
		return;

	gr::RenderState2D& state = *m_context->getRenderState2D();
	state.setAngle(0);
	state.setScale(scale * worldScale, scale * worldScale);
	// Tiles sit at whole units and the translation carries the rest: -162.5 gives x0 = -162 and a
	// shift of -0.5.
	state.setTranslation(wholeUnits ? 0.f : t - x0, ty);
	for (float x = x0; x < limit; x += width)
		m_resources->drawSprite(layer.spriteName, x, 0, s_pivot);
}

void ThemeDrawing::drawSprites(const Layer& layer, float parallax)
{
	if (m_resources == nullptr)
		return;
	gr::RenderState2D& state = *m_context->getRenderState2D();
	const float worldScale = m_view.worldScale;
	const float pss = m_view.physicsScale;
	for (int i = 0; i < layer.sprites.size(); ++i)
	{
		const Sprite& s = layer.sprites[i];
		// Positions are divided by the sprite's scale: at scale 0 there is nothing to show.
		if (!DrawingNumbers::isUsableDivisor(s.scaleX) || !DrawingNumbers::isUsableDivisor(s.scaleY))
			continue;
		// Mirroring negates the x scale, so the x translation, x position and angle are negated
		// too. At scale 2 a mirrored sprite meant for 100 is drawn at -50, which the scale of -2
		// turns back into 100.
		const float m = s.mirror ? -1.f : 1.f;
		state.setScale(s.scaleX * worldScale * m, s.scaleY * worldScale);
		// Parallax applies only sideways; vertically the sprites follow the camera in full.
		state.setTranslation(-(m_view.left * parallax) * m / s.scaleX, -m_view.top / s.scaleY);
		state.setPivot(
			float(m_resources->getSpritePivotX(s.spriteName)), float(m_resources->getSpritePivotY(s.spriteName)));
		state.setAngle(m * s.angle);
		m_resources->drawSprite(s.spriteName, pss * s.x * m / s.scaleX, pss * s.y / s.scaleY, s_pivot);
	}
}

void ThemeDrawing::advanceScroll(Layer& layer, bool moving) const
{
	if (moving)
		layer.scroll += layer.speed;
	// The scroll wraps at one tile width on screen; a layer without one keeps its scroll.
	const float period =
		DrawingNumbers::isUsableDivisor(layer.parallax) ? float(layer.width) * layer.scale / layer.parallax : 0.f;
	// The period is divided by the parallax because drawTiles multiplies by it again. Width 100,
	// scale 2 and parallax 0.5 give 400: a scroll of 405 becomes 5, and the tiles move by exactly
	// one tile width, which does not show.
	if (layer.scroll != 0 && DrawingNumbers::isUsableDivisor(period))
		layer.scroll = std::fmod(layer.scroll, period);
}

void ThemeDrawing::driftSprites(Layer& layer) const
{
	const float pss = m_view.physicsScale;
	// Sprite positions are in physics units: without a usable scale there is no drift to make.
	if (!DrawingNumbers::isUsableDivisor(pss))
		return;
	const float width = float(layer.width);
	for (int i = 0; i < layer.sprites.size(); ++i)
	{
		Sprite& s = layer.sprites[i];
		// Speed times parallax is also how far the tiles move per step, so sprites keep pace with
		// them; dividing by the physics scale converts it to the sprites' units.
		s.x = s.x - (layer.speed / pss) * layer.parallax;
		// With width 100, scale 2 and physics scale 20 the bound is -10 and the jump 30, so -10.5
		// becomes 19.5. Only the left side wraps; a negative speed carries sprites right without
		// end.
		if (s.x < (-width / pss) * layer.scale)
			s.x = s.x + (3.f * width / pss) * layer.scale;
	}
}

void ThemeDrawing::drawBackground(ThemeLayers& layers, bool moving)
{
	gr::RenderState2D& state = *m_context->getRenderState2D();
	state.setTranslation(-m_view.left, -m_view.top);
	state.setAngle(0);

	// Scroll and drift advance once per call while the game runs, whatever the frame's length.
	lang::Array<Layer>& background = layers.background();
	for (int i = 0; i < background.size(); ++i)
	{
		Layer& layer = background[i];
		advanceScroll(layer, moving);
		drawTiles(layer, layer.scroll, layer.parallax, false);
		// Drifting before the sprites are drawn keeps them in step with the tiles just scrolled.
		if (moving)
			driftSprites(layer);
		drawSprites(layer, layer.parallax);
	}
}

void ThemeDrawing::drawForeground(ThemeLayers& layers, const float ground[3], bool moving)
{
	// The ground fills the screen from the bottom edge of the first foreground layer's tiles down.
	lang::Array<Layer>& foreground = layers.foreground();
	float groundTop = -m_view.top;
	if (foreground.size() > 0)
	{
		const Layer& first = foreground[0];
		// Height 200, pivot 50, scale 2 and camera top 100 give 200, the part below the pivot less
		// the camera. A layer without tiles has height and pivot 0 and gives the ground line.
		groundTop = float(first.height - first.pivotY) * first.scale - m_view.top;
	}
	const int y0 = scriptInt(groundTop * m_view.worldScale);
	// Filled before the layers, which are drawn over it.
	ScreenShapes::fillRect(m_context, ground[0] / 255.f, ground[1] / 255.f, ground[2] / 255.f, 1.f, 0.f, float(y0),
		float(m_context->width()), float(m_context->height() + 1), false);

	for (int i = 0; i < foreground.size(); ++i)
	{
		Layer& layer = foreground[i];
		advanceScroll(layer, moving);
		drawTiles(layer, layer.scroll, layer.parallax, false);
		drawSprites(layer, layer.parallax);
	}
}

bool ThemeDrawing::drawLayer(const ThemeLayers& layers, float index)
{
	// A frame is not ended for a layer that is not there.
	const int count = layers.count();
	int i = scriptInt(index);
	// The index itself is tested for being finite, since the converted integer no longer shows it.
	// With 3 layers, 4 wraps to layer 1 and 6 is refused; with none, every index is refused.
	if (!std::isfinite(index) || i < 0 || i >= 2 * count)
	{
		ThemeLayers::reportMissingLayer("drawLayer", index, count, "nothing is drawn");
		return false;
	}
	if (i >= count)
		i -= count;

	// Set here as well because drawTiles may return before it touches the state.
	m_context->getRenderState2D()->setAngle(0);
	const int backgrounds = layers.background().size();
	const Layer& layer = i < backgrounds ? layers.background()[i] : layers.foreground()[i - backgrounds];
	// Not divided by the layer's parallax as in advanceScroll, because the tiles are drawn with
	// parallax 1.
	const float period = float(layer.width) * layer.scale;
	const float scroll =
		layer.scroll != 0 && DrawingNumbers::isUsableDivisor(period) ? std::fmod(layer.scroll, period) : 0.f;
	drawTiles(layer, scroll, 1.f, true);
	drawSprites(layer, 1.f);
	return true;
}
