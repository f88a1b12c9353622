#ifndef HGR_CAMERA_H
#define HGR_CAMERA_H

#include <lang/Object.h>
#include <math/float3x4.h>

namespace hgr
{

/**
 * The viewer of a scene: a rigid world transform whose columns are the right, up and
 * viewing directions and the position, the matching view transform (world into camera
 * space, viewing along +z) and the distance of the front clipping plane.
 */
class Camera : public lang::Object
{
public:
	/** At the origin looking along +z with up +y; front plane at 1. */
	Camera();

	/** The front (near) clipping plane's distance along the viewing axis. */
	float front() const { return m_front; }
	void setFront(float front) { m_front = front; }

	/**
	 * Places the camera. The rotation part must be orthonormal; the view transform becomes
	 * its inverse.
	 */
	void setWorldTransform(const math::float3x4& world);

	const math::float3x4& worldTransform() const { return m_world; }
	const math::float3x4& viewTransform() const { return m_view; }

private:
	math::float3x4 m_world;
	math::float3x4 m_view;
	float m_front;
};

} // hgr

#endif
