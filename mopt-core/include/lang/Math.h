#ifndef LANG_MATH_H
#define LANG_MATH_H

namespace lang
{

/** Mathematical constants shared by every module, in the single precision the engine computes in. */
class Math
{
public:
	/** Pi as a float (3.1415927); twice pi is PI + PI. */
	static constexpr float PI = 3.14159265358979323846f;
};

} // lang

#endif
