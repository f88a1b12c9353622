/*
 * Describes a region by a type and a flat array of floats, and draws random points from it. The
 * table of types links each name to its parameter count, while getRandomFloat2 alone gives the
 * floats their meaning, by choosing a RandomUtil function for m_type. A new type therefore needs
 * an enum value, a table row at the same index and a case in that switch.
 */
#include <math/Domain.h>
#include <math/RandomUtil.h>
#include <string.h>

namespace math
{

namespace
{
struct DomainTypeInfo
{
	const char* name;
	int parameterCount;
};

// Indexed by Domain::DomainType.
const DomainTypeInfo s_types[] = {
	{"NONE", 0},
	{"CONSTANT", 1},
	{"RANGE", 2},
	{"POINT", 3},
	{"SPHERE", 5},
	{"LINE", 6},
	{"BOX", 6},
	{"CYLINDER", 8},
	{"DISK", 8},
	{"RECTANGLE", 9},
	{"TRIANGLE", 9},
	{"POINT_2D", 2},
	{"CIRCLE_2D", 4},
	{"LINE_2D", 4},
	{"BOX_2D", 4},
	{"RECTANGLE_2D", 6},
	{"TRIANGLE_2D", 6},
};
const int s_typeCount = sizeof(s_types) / sizeof(s_types[0]);
} // namespace

Domain::Domain() : m_type(NONE)
{
	for (int i = 0; i < MAX_PARAMETERS; ++i)
		m_params[i] = 0.f;
}

// The row index is the enum value. The match is exact and case-sensitive, and name must not be
// null, as strcmp reads it.
Domain::DomainType Domain::toDomainType(const char* name)
{
	for (int i = 0; i < s_typeCount; ++i)
		if (strcmp(s_types[i].name, name) == 0)
			return static_cast<DomainType>(i);
	return UNKNOWN;
}

// A type outside the table counts as having no parameters.
int Domain::getParameterCount(DomainType type)
{
	int t = static_cast<int>(type);
	return (t >= 0 && t < s_typeCount) ? s_types[t].parameterCount : 0;
}

// An index out of range is ignored, just as getParameter answers 0 for it.
void Domain::setParameter(int index, float value)
{
	if (index >= 0 && index < MAX_PARAMETERS)
		m_params[index] = value;
}

float Domain::getParameter(int index) const { return (index >= 0 && index < MAX_PARAMETERS) ? m_params[index] : 0.f; }

// Shapes in space are sampled in three dimensions and then lose their z, so the result is the
// point's projection on the xy plane. CONSTANT and RANGE fill only x.
float2 Domain::getRandomFloat2() const
{
	const float* p = m_params;
	switch (m_type)
	{
	case CONSTANT: return float2(p[0], 0.f);
	case RANGE: return float2(RandomUtil::getRandom(p[0], p[1]), 0.f);
	case POINT:
	case POINT_2D: return float2(p[0], p[1]);
	// The centre takes three parameters and the two radii two, which makes the 5 in the table.
	case SPHERE: return (float3(p[0], p[1], p[2]) + RandomUtil::getPointInSphere(p[3], p[4])).xy();
	case LINE: return RandomUtil::getPointOnLine(float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5])).xy();
	case BOX: return RandomUtil::getPointInBox(float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5])).xy();
	case CYLINDER:
		return RandomUtil::getPointInCylinder(float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5]), p[6], p[7]).xy();
	case DISK: return RandomUtil::getPointOnDisk(float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5]), p[6], p[7]).xy();
	case RECTANGLE:
		return RandomUtil::getPointOnRectangle(
			float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5]), float3(p[6], p[7], p[8]))
			.xy();
	case TRIANGLE:
		return RandomUtil::getPointOnTriangle(
			float3(p[0], p[1], p[2]), float3(p[3], p[4], p[5]), float3(p[6], p[7], p[8]))
			.xy();
	case CIRCLE_2D: return RandomUtil::getPointOnDisk(float2(p[0], p[1]), p[2], p[3]);
	case LINE_2D: return RandomUtil::getPointOnLine(float2(p[0], p[1]), float2(p[2], p[3]));
	case BOX_2D: return RandomUtil::getPointInBox(float2(p[0], p[1]), float2(p[2], p[3]));
	case RECTANGLE_2D:
		return RandomUtil::getPointOnRectangle(float2(p[0], p[1]), float2(p[2], p[3]), float2(p[4], p[5]));
	case TRIANGLE_2D: return RandomUtil::getPointOnTriangle(float2(p[0], p[1]), float2(p[2], p[3]), float2(p[4], p[5]));
	default: return float2(0.f, 0.f);
	}
}

// The y value is dropped, but its random draws are still consumed.
float Domain::getRandomFloat() const { return getRandomFloat2().x; }

} // math
