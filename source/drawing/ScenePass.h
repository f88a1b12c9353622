#ifndef SCENEPASS_H
#define SCENEPASS_H

#include <drawing/Camera.h>
#include <objects/ObjectRecord.h>

class MaskedImage;
class Trajectories;

namespace game
{
class Resources;
}
namespace gr
{
class Context;
}

/**
 * The scene pass: the physics objects z order by z order (0, 1, 2, ... upwards), each seen by
 * the camera and turned by its angle about its pivot. The trails go under the first flying
 * character or creature and everything after it; a z order's masked objects go to the device in
 * one batch, above its other objects.
 */
struct ScenePass
{
	static void draw(gr::Context* context, const Camera& camera, const ZOrderTable& zOrders, const ObjectTable& objects,
		MaskedImage& maskedImage, const Trajectories& trajectories, game::Resources* resources);
};

#endif
