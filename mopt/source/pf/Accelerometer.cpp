/*
 * Turns raw acceleration samples into axes that match the screen orientation and keeps a smoothed
 * copy of them. The samples live in static fields shared by every instance. start and stop only
 * choose whether that instance returns the shared value or zeros, so setData goes on smoothing
 * while an instance is stopped.
 */
#include <pf/Accelerometer.h>
#include <pf/AccelerometerImpl.h>

namespace pf
{

math::float3 AccelerometerImpl::sm_data(0, 0, 0);
math::float3 AccelerometerImpl::sm_dataSmoothed(0, 0, 0);

void AccelerometerImpl::setData(const math::float3& sample, gr::Context::OrientationType orientation)
{
	const float x = sample.x;
	const float y = sample.y;
	const float z = sample.z;
	switch (orientation)
	{
	case gr::Context::ORIENTATION_0: sm_data = math::float3(x, y, -z); break;
	case gr::Context::ORIENTATION_1: sm_data = math::float3(-y, x, -z); break;
	case gr::Context::ORIENTATION_2: sm_data = math::float3(x, -y, -z); break;
	// Not the mirror of orientation 1: x and y swap without a sign change.
	case gr::Context::ORIENTATION_3: sm_data = math::float3(y, x, -z); break;
	default: break;
	}
	// Each sample pulls the result a fifth of the way towards itself: from 0, a steady input of 1
	// gives 0.2, 0.36, 0.488.
	sm_dataSmoothed.x = 0.2f * sm_data.x + 0.8f * sm_dataSmoothed.x;
	sm_dataSmoothed.y = 0.2f * sm_data.y + 0.8f * sm_dataSmoothed.y;
	sm_dataSmoothed.z = 0.2f * sm_data.z + 0.8f * sm_dataSmoothed.z;
}

Accelerometer::Accelerometer() : m_impl(new AccelerometerImpl) {}

Accelerometer::~Accelerometer() {}

void Accelerometer::start() { m_impl->m_enabled = true; }

void Accelerometer::stop() { m_impl->m_enabled = false; }

math::float3 Accelerometer::getDataFiltered() const
{
	return m_impl->m_enabled ? AccelerometerImpl::sm_dataSmoothed : math::float3(0, 0, 0);
}

} // pf
