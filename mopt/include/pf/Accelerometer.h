#ifndef PF_ACCELEROMETER_H
#define PF_ACCELEROMETER_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <math/float3.h>

namespace pf
{

class AccelerometerImpl;

/**
 * The smoothed acceleration in the game's axes. Every accelerometer shares one filter, which
 * runs whether or not any of them is started; a stopped one answers (0, 0, 0).
 */
class Accelerometer : public lang::Object
{
public:
	Accelerometer();
	~Accelerometer() override;

	void start();
	void stop();

	/** The filtered vector while started, else (0, 0, 0). */
	math::float3 getDataFiltered() const;

private:
	lang::Ptr<AccelerometerImpl> m_impl;
};

} // pf

#endif
