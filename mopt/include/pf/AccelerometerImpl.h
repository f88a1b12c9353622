#ifndef PF_ACCELEROMETERIMPL_H
#define PF_ACCELEROMETERIMPL_H

#include <gr/Context.h>
#include <lang/Object.h>
#include <math/float3.h>

namespace pf
{

/** The platform side of the accelerometer: the shared low-pass filter over the remapped samples. */
class AccelerometerImpl : public lang::Object
{
public:
	/** The last sample, remapped to the game's axes. */
	static math::float3 sm_data;
	/** The low-pass filtered vector. */
	static math::float3 sm_dataSmoothed;

	bool m_enabled;

	AccelerometerImpl() : m_enabled(false) {}

	/**
	 * Remaps one raw sample by the orientation (an unknown orientation keeps the previous remapped
	 * sample) and folds it into the filter: smoothed = 0.2 sample + 0.8 smoothed.
	 */
	static void setData(const math::float3& sample, gr::Context::OrientationType orientation);
};

} // pf

#endif
