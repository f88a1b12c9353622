#include <lang/Float.h>
#include <lang/String.h>
#include <lang/FormatException.h>
#include <cmath>

namespace lang
{

constexpr float Float::MAX_VALUE;
constexpr float Float::MIN_VALUE;

float Float::parse(const char* text, const char** end, int* error)
{
	int code = 0;
	const double v = String::scanDouble(text, end, &code);
	if (error)
		*error = code;
	else if (code != 0)
		throwError(FormatException(Format("Double::parse({0}) failed", text)));

	// Beyond the float range the value becomes an infinity of its sign rather than undefined.
	if (std::fabs(v) > FLT_MAX && !std::isinf(v))
		return v < 0 ? -HUGE_VALF : HUGE_VALF;
	return static_cast<float>(v);
}

} // lang
