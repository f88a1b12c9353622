#include <drawing/ScenePass.h>
#include <drawing/MaskedImage.h>
#include <drawing/ObjectDrawing.h>
#include <drawing/Trajectories.h>
#include <gr/Context.h>
#include <gr/RenderState2D.h>
#include <lang/HashtableIterator.h>

void ScenePass::draw(gr::Context* context, const Camera& camera, const ZOrderTable& zOrders, const ObjectTable& objects,
	MaskedImage& maskedImage, const Trajectories& trajectories, game::Resources* resources)
{
	gr::RenderState2D& state = *context->getRenderState2D();
	bool trajectoriesDrawn = false;

	// Integer keys hash to themselves, so the table's own order draws z orders 0, 1, 2, ... upwards.
	for (lang::HashtableIterator<int, lang::Array<lang::String>> layer(zOrders); layer.valid(); layer.next())
	{
		const lang::Array<lang::String>& names = layer.value();
		bool maskedUsed = false;
		for (int i = 0; i < names.size(); ++i)
		{
			state.setTranslation(-camera.left, -camera.top);
			state.setScale(camera.worldScale, camera.worldScale);
			ObjectRecord* object = objects.get(names[i]);
			if (object == nullptr)
				continue;
			// The trails go under the first flying character or creature and everything after it.
			if (!trajectoriesDrawn && (object->isFlyer || object->isCreature))
			{
				state.setAngle(0);
				trajectories.draw(resources);
				trajectoriesDrawn = true;
			}
			state.setAngle(object->angle);
			float px, py;
			ObjectDrawing::pivotOf(*object, &px, &py);
			state.setPivot(px, py);
			if (object->texture != nullptr && !object->isCompoSprite)
			{
				maskedImage.add(object->x * float(ObjectDrawing::PIXELS_PER_UNIT),
					object->y * float(ObjectDrawing::PIXELS_PER_UNIT), object->texture, object->sprite);
				maskedUsed = true;
			}
			else
			{
				ObjectDrawing::drawObject(context, *object, false, camera);
			}
		}
		// The layer's masked objects go to the device in one batch, above its other objects.
		if (maskedUsed)
			maskedImage.render();
	}
}
