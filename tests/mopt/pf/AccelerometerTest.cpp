/*
 * Drives the accelerometer's static sample path and checks what single instances read from it. A
 * raw sample passed to setData is first turned by the orientation it was taken in, then mixed into
 * one smoothed vector shared by the whole process. An Accelerometer adds only its own start and
 * stop switch in front of that shared vector, so the fixture must clear the static state before
 * each test.
 */
#include <pf/Accelerometer.h>
#include <pf/AccelerometerImpl.h>
#include <gtest/gtest.h>

using pf::Accelerometer;
using pf::AccelerometerImpl;

namespace
{

class AccelerometerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Both vectors are static and outlive a test; without this reset the filter would start
		// from the last test's value.
		AccelerometerImpl::sm_data = math::float3(0, 0, 0);
		AccelerometerImpl::sm_dataSmoothed = math::float3(0, 0, 0);
	}
};

void expectVector(const math::float3& v, float x, float y, float z)
{
	EXPECT_FLOAT_EQ(v.x, x);
	EXPECT_FLOAT_EQ(v.y, y);
	EXPECT_FLOAT_EQ(v.z, z);
}

} // namespace

TEST_F(AccelerometerTest, RemapsBySampleOrientation)
{
	const struct
	{
		gr::Context::OrientationType orientation;
		float x, y, z;
	} cases[] = {
		{gr::Context::ORIENTATION_0, 1, 2, -3}, {gr::Context::ORIENTATION_1, -2, 1, -3},
		{gr::Context::ORIENTATION_2, 1, -2, -3},
		{gr::Context::ORIENTATION_3, 2, 1, -3}, // a swap, not the mirror of orientation 1
	};
	for (const auto& c : cases)
	{
		AccelerometerImpl::setData(math::float3(1, 2, 3), c.orientation);
		expectVector(AccelerometerImpl::sm_data, c.x, c.y, c.z);
	}
	// A sample with only y set shows the difference between the two landscape turns: x becomes -1
	// in orientation 1 and +1 in orientation 3.
	AccelerometerImpl::setData(math::float3(0, 1, 0), gr::Context::ORIENTATION_1);
	expectVector(AccelerometerImpl::sm_data, -1, 0, 0);
	AccelerometerImpl::setData(math::float3(0, 1, 0), gr::Context::ORIENTATION_3);
	expectVector(AccelerometerImpl::sm_data, 1, 0, 0);
}

TEST_F(AccelerometerTest, UnknownOrientationFiltersThePreviousSampleAgain)
{
	AccelerometerImpl::setData(math::float3(1, 0, 0), gr::Context::ORIENTATION_0);
	// The value 5 matches no orientation, so the new sample is dropped, yet the filter still takes
	// a step with the old one: 0.2, then 0.8 * 0.2 + 0.2 * 1 = 0.36.
	AccelerometerImpl::setData(math::float3(9, 9, 9), gr::Context::OrientationType(5));
	expectVector(AccelerometerImpl::sm_data, 1, 0, 0);
	expectVector(AccelerometerImpl::sm_dataSmoothed, 0.36f, 0, 0);
}

TEST_F(AccelerometerTest, LowPassFilterFromRest)
{
	Accelerometer a;
	a.start();
	expectVector(a.getDataFiltered(), 0, 0, 0);
	AccelerometerImpl::setData(math::float3(1, 0, 0), gr::Context::ORIENTATION_0);
	expectVector(a.getDataFiltered(), 0.2f, 0, 0);
	AccelerometerImpl::setData(math::float3(1, 0, 0), gr::Context::ORIENTATION_0);
	expectVector(a.getDataFiltered(), 0.36f, 0, 0);
}

TEST_F(AccelerometerTest, StoppedReadsZeroButTheFilterKeepsRunning)
{
	Accelerometer a;
	Accelerometer b;
	b.start();
	AccelerometerImpl::setData(math::float3(1, 0, 0), gr::Context::ORIENTATION_0);
	expectVector(a.getDataFiltered(), 0, 0, 0);
	AccelerometerImpl::setData(math::float3(1, 0, 0), gr::Context::ORIENTATION_0);
	// Starting late loses nothing: both samples were already filtered while this instance was
	// stopped.
	a.start();
	expectVector(a.getDataFiltered(), 0.36f, 0, 0); // shared filter, separate switches
	expectVector(b.getDataFiltered(), 0.36f, 0, 0);
	a.stop();
	expectVector(a.getDataFiltered(), 0, 0, 0);
}
