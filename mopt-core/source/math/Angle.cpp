#include <math/Angle.h>
#include <lang/Math.h>
#include <cmath>

namespace math
{

namespace
{

/** One turn: pi in single precision, doubled (exactly, in single precision). */
const float s_fullTurn = 2 * lang::Math::PI;

} // namespace

float wrapAngle(float radians)
{
	float angle = std::fmod(radians, s_fullTurn);
	if (angle < 0)
		angle += s_fullTurn;
	return angle;
}

} // math
