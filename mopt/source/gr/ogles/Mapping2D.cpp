/*
 * Remembers the last clip factors and recomputes them when zoom or surface size changes. The
 * initial size 0x0 matches no real surface, so the first call computes them.
 */
#include "Mapping2D.h"

namespace gr
{

namespace
{

struct LastFactors
{
	float sx = 0, sy = 0;
	int width = 0, height = 0;
	ClipFactors factors{0, 0};
};

LastFactors s_last;

} // namespace

ClipFactors clipFactorsFor(const RenderState2D& s, int width, int height)
{
	if (s.scale[0] != s_last.sx || s.scale[1] != s_last.sy || width != s_last.width || height != s_last.height)
	{
		s_last.sx = s.scale[0];
		s_last.sy = s.scale[1];
		s_last.width = width;
		s_last.height = height;
		s_last.factors = ClipFactors(s, width, height);
	}
	return s_last.factors;
}

} // gr
