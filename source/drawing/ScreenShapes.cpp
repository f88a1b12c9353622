/*
 * Converts float coordinates and colours into the integers the context's 2D calls take. The render
 * state matters to callers: the textured rectangle resets it, the plain fill does so unless told
 * otherwise, and the line uses it as it stands.
 */
#include <drawing/ScreenShapes.h>
#include <numbers/ScriptNumbers.h>
#include <game/Resources.h>
#include <game/Sprite.h>
#include <game/SpriteSheet.h>
#include <gr/Context.h>
#include <gr/Image.h>
#include <gr/RenderState2D.h>
#include <gr/Texture.h>
#include <math/float4.h>

namespace
{

/** A colour channel shifted into place; values outside 0 to 255 spill into their neighbours. */
unsigned channel(float value, int shift) { return unsigned(scriptInt(value)) << shift; }

} // namespace

void ScreenShapes::fillRect(gr::Context* context, float r, float g, float b, float a, float x1, float y1, float x2,
	float y2, bool keepRenderState)
{
	if (!keepRenderState)
		*context->getRenderState2D() = gr::RenderState2D();
	// Opaque (1, 0.5, 0) packs to 0xFFFF7F00, as 127.5 truncates to 127.
	const unsigned colour =
		channel(a * 255.f, 24) | channel(r * 255.f, 16) | channel(g * 255.f, 8) | channel(b * 255.f, 0);
	// The size is truncated from the float difference, not from the truncated corners: 0.6 to 2.4
	// starts at 0 with width 1, not 2.
	context->fillRect2D(colour, scriptInt(x1), scriptInt(y1), scriptInt(x2 - x1), scriptInt(y2 - y1));
}

void ScreenShapes::line(
	gr::Context* context, float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a)
{
	// Channels already run to 255 here, so they are not multiplied as in fillRect.
	const unsigned colour = channel(a, 24) | channel(r, 16) | channel(g, 8) | channel(b, 0);
	context->drawLine2D(colour, scriptInt(x0), scriptInt(y0), scriptInt(x1), scriptInt(y1), scriptInt(width));
}

bool ScreenShapes::texturedRect(gr::Context* context, game::Resources* resources, const Camera& camera,
	const lang::String& name, float x1, float y1, float x2, float y2)
{
	*context->getRenderState2D() = gr::RenderState2D();
	game::SpriteSheet* sheet = resources != nullptr ? resources->findSpriteSheet(name) : nullptr;
	game::Sprite* sprite = sheet != nullptr ? sheet->getSprite(name) : nullptr;
	gr::Image* image = sheet != nullptr ? sheet->getImage() : nullptr;
	gr::Texture* texture = image != nullptr ? image->getTexture() : nullptr;
	// A sprite whose sheet has no device texture still answers true, though nothing is drawn.
	if (sprite == nullptr || texture == nullptr)
		return sprite != nullptr;
	// The sheet's image is fixed to the camera: it scrolls with the top-left point.
	const math::float4 mapping(float(texture->width()), float(texture->height()),
		camera.left - float(sprite->getPositionInSheetX()), camera.top - float(sprite->getPositionInSheetY()));
	context->texturizeRect2D(image, mapping, scriptInt(x1), scriptInt(y1), scriptInt(x2 - x1), scriptInt(y2 - y1));
	return true;
}
