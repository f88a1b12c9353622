#include <hgr/Camera.h>

namespace hgr
{

Camera::Camera() : m_world(1.f), m_view(1.f), m_front(1.f) {}

void Camera::setWorldTransform(const math::float3x4& world)
{
	m_world = world;
	// The inverse of a rigid transform: the transposed rotation, and the position taken back.
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			m_view.m[r][c] = world.m[c][r];
	const math::float3 t = world.translation();
	m_view.setTranslation(-m_view.rotate(t));
}

} // hgr
