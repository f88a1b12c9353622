#ifndef TESTS_MOPT_GR_LOGICALCENTRE_H
#define TESTS_MOPT_GR_LOGICALCENTRE_H

namespace fixture
{

/**
 * Where the centre of surface pixel (sx, sy) (row 0 at the top) lands in logical coordinates of a
 * logicalW x logicalH screen under the orientation: the point mapping of the touch input, taken as
 * the reference for how each orientation turns the surface.
 */
inline void logicalCentre(int orientation, int logicalW, int logicalH, int sx, int sy, float* lx, float* ly)
{
	const float x = sx + 0.5f, y = sy + 0.5f;
	switch (orientation)
	{
	case 1:
		*lx = y;
		*ly = logicalH - x;
		break;
	case 2:
		*lx = logicalW - x;
		*ly = logicalH - y;
		break;
	case 3:
		*lx = logicalW - y;
		*ly = x;
		break;
	default:
		*lx = x;
		*ly = y;
		break;
	}
}

} // namespace fixture

#endif
