#ifndef MATH_ANGLE_H
#define MATH_ANGLE_H

namespace math
{

/**
 * The angle (radians) wrapped into one turn, 0 to 2 pi, in single precision: the remainder of
 * a division by the float 2 pi, moved up by one turn when it is negative. A negative angle closer
 * to a whole turn than the float's precision comes out as 2 pi itself; NaN and infinities give NaN.
 */
float wrapAngle(float radians);

} // math

#endif
