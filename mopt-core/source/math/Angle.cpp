#include <math/Angle.h>
#include <cmath>

namespace math
{

namespace
{

/** One turn: pi in single precision, doubled (exactly, in single precision). */
const float s_fullTurn = 6.2831855f;

} // namespace

float wrapAngle(float radians)
{
	float angle = std::fmod(radians, s_fullTurn);
	if (angle < 0)
		angle += s_fullTurn;
	return angle;
}

} // math
