/*
 * Places an object by writing scale, translation and sometimes angle into the shared 2D render
 * state, then drawing its sprite or composite there. Angle and pivot must be set by the caller for
 * each object, since a plain object's draw leaves both untouched. Nothing is restored afterwards.
 */
#include <drawing/ObjectDrawing.h>
#include <numbers/DrawingNumbers.h>
#include <game/Anchor.h>
#include <game/CompoSprite.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/Sprite.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>

namespace
{

const game::Anchor s_pivot(game::Anchor::VPIVOT, game::Anchor::HPIVOT);

} // namespace

// An object marked as composite but without one yields (0, 0); it does not fall back to its
// sprite.
void ObjectDrawing::pivotOf(const ObjectRecord& object, float* x, float* y)
{
	*x = *y = 0;
	if (object.isCompoSprite)
	{
		if (object.compoSprite != nullptr)
		{
			*x = float(object.compoSprite->getPivotX());
			*y = float(object.compoSprite->getPivotY());
		}
	}
	else if (object.sprite != nullptr)
	{
		*x = float(object.sprite->getPivotX());
		*y = float(object.sprite->getPivotY());
	}
}

void ObjectDrawing::drawObject(
	gr::Context* context, const ObjectRecord& object, bool ignoreObjectScale, const View& view)
{
	const float sx = ignoreObjectScale ? 1.f : object.scaleX;
	const float sy = ignoreObjectScale ? 1.f : object.scaleY;
	// The position is divided by the scale below: at scale 0 there is nothing to show.
	if (!DrawingNumbers::isUsableDivisor(sx) || !DrawingNumbers::isUsableDivisor(sy))
		return;
	gr::RenderState2D& state = *context->getRenderState2D();
	float flip = 1.f;
	if (object.flipped)
	{
		// Mirroring reverses the sense of rotation, so the angle is negated to compensate.
		state.setAngle(-object.angle);
		flip = -1.f;
	}
	// Upright objects never turn, but a flipped one stays mirrored.
	if (object.upright)
		state.setAngle(0);
	state.setScale(sx * view.worldScale * flip, sy * view.worldScale);
	// The state's scale multiplies position and translation too, so both are divided by the
	// object's scale and flip. With x 10, left 40, sx 2 and world scale 1: (100 - 20) * 2 = 160,
	// which is 200 - 40; flipped, (-100 + 20) * -2 is also 160.
	state.setTranslation(-(view.left * flip) / sx, -view.top / sy);

	const float x = object.x * float(PIXELS_PER_UNIT) * flip / sx;
	const float y = object.y * float(PIXELS_PER_UNIT) / sy;
	if (object.isCompoSprite)
	{
		if (object.compoSprite != nullptr)
			drawCompoParts(context, *object.compoSprite, x, y);
	}
	else if (object.sprite != nullptr)
	{
		object.sprite->draw(context, x, y, s_pivot);
	}
}

void ObjectDrawing::drawCompoParts(gr::Context* context, const game::CompoSprite& compo, float x, float y)
{
	gr::RenderState2D& state = *context->getRenderState2D();
	for (int i = 0; i < compo.getSpriteCount(); ++i)
	{
		const game::CompoSprite::Entry* part = compo.getSpriteEntry(i);
		if (part == nullptr || part->sprite == nullptr)
			continue;
		// Cancels the part's offset so that all parts turn about one point: offset 10 and sprite
		// pivot 16 give 6, and 6 + (x + 10 - 16) = x.
		state.setPivot(float(part->sprite->getPivotX()) - part->x, float(part->sprite->getPivotY()) - part->y);
		part->sprite->draw(context, x + part->x, y + part->y, s_pivot);
	}
}

bool ObjectDrawing::drawCompoSprite(
	gr::Context* context, game::Resources* resources, const lang::String& name, float x, float y)
{
	game::CompoSpriteSet* set = resources->findCompoSpriteSet(name);
	game::CompoSprite* compo = set != nullptr ? set->getCompoSprite(name) : nullptr;
	if (compo == nullptr)
		return false;
	drawCompoParts(context, *compo, x, y);
	return true;
}
