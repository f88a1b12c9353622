#ifndef MATH_DOMAIN_H
#define MATH_DOMAIN_H

#include <math/float2.h>

namespace math
{

/**
 * A value domain: a named shape or range with up to nine float parameters from which a random
 * value is drawn on request. Written as text as the type name followed by its parameters,
 * e.g. "RANGE 0.5 1.5".
 */
class Domain
{
public:
	enum DomainType
	{
		NONE = 0,
		CONSTANT = 1,
		RANGE = 2,
		POINT = 3,
		SPHERE = 4,
		LINE = 5,
		BOX = 6,
		CYLINDER = 7,
		DISK = 8,
		RECTANGLE = 9,
		TRIANGLE = 10,
		POINT_2D = 11,
		CIRCLE_2D = 12,
		LINE_2D = 13,
		BOX_2D = 14,
		RECTANGLE_2D = 15,
		TRIANGLE_2D = 16,
		/** No domain type: what toDomainType answers for an unknown name. */
		UNKNOWN = 17
	};

	enum
	{
		MAX_PARAMETERS = 9
	};

	/** Type NONE, every parameter 0. */
	Domain();

	/** The type whose name equals name exactly (case-sensitive); UNKNOWN when none does. */
	static DomainType toDomainType(const char* name);

	/** Number of parameters the type takes; 0 for UNKNOWN and any number outside the types. */
	static int getParameterCount(DomainType type);

	/** Stores the type; the parameters stay as they are. */
	void setType(DomainType type) { m_type = type; }
	DomainType getType() const { return m_type; }

	/** Stores parameter index (0 to 8); any other index is ignored. */
	void setParameter(int index, float value);
	/** Parameter index (0 to 8); 0 for any other index. */
	float getParameter(int index) const;

	/** One random value of the domain as a pair (the x and y of a three-dimensional value). */
	float2 getRandomFloat2() const;

	/** The first component of getRandomFloat2(). */
	float getRandomFloat() const;

private:
	float m_params[MAX_PARAMETERS];
	DomainType m_type;
};

} // math

#endif
