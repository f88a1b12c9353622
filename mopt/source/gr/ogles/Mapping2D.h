#ifndef GR_OGLES_MAPPING2D_H
#define GR_OGLES_MAPPING2D_H

// The one mapping of 2D shapes into clip space and the one culling test, shared by the
// context's lines and rectangles and by the images of sprites, glyphs and particles.
#include <gr/RenderState2D.h>
#include <math/float3.h>
#include <math.h>

namespace gr
{

/** The clip-space factors of a zoom over a surface: a surface point (X, Y) goes to (kx X - 1, ky Y + 1). */
struct ClipFactors
{
	float kx;
	float ky;

	ClipFactors(const RenderState2D& s, int width, int height) :
		kx(2.0f * s.scale[0] / float(width)), ky(-2.0f * s.scale[1] / float(height))
	{
	}

	ClipFactors(float kx_, float ky_) : kx(kx_), ky(ky_) {}

	math::float3 clip(float X, float Y) const { return math::float3(X * kx - 1.0f, Y * ky + 1.0f, 0.001f); }
};

/**
 * The factors for a state's zoom over a surface of width x height. The last answer is kept:
 * zoom and surface size rarely change between shapes, and the two divisions are the dearest
 * part of placing a quad. One thread draws.
 */
ClipFactors clipFactorsFor(const RenderState2D& s, int width, int height);

/** The 2D state's affine transform of a shape at (x, y) about its pivot, then the zoom into clip space. */
class Mapping2D
{
public:
	Mapping2D(const RenderState2D& s, const ClipFactors& factors, float x, float y) :
		m_s(s), m_factors(factors), m_ox(x + s.pivot[0] + s.translationX()), m_oy(y + s.pivot[1] + s.translationY())
	{
	}

	/** The logical position of the offset (u, v) from the shape's origin. */
	void logical(float u, float v, float* X, float* Y) const
	{
		const float* t = m_s.transform;
		const float du = u - m_s.pivot[0];
		const float dv = v - m_s.pivot[1];
		*X = m_ox + t[0] * du + t[2] * dv;
		*Y = m_oy + t[1] * du + t[3] * dv;
	}

	/** The clip-space position of the offset (u, v) from the shape's origin. */
	math::float3 clip(float u, float v) const
	{
		float X, Y;
		logical(u, v, &X, &Y);
		return m_factors.clip(X, Y);
	}

	const ClipFactors& factors() const { return m_factors; }

private:
	const RenderState2D& m_s;
	ClipFactors m_factors;
	float m_ox;
	float m_oy;
};

/**
 * True when a clip-space box lies wholly off the surface: wholly left of it or below it, or at
 * or beyond its right or top edge.
 */
inline bool offSurface(float minX, float maxX, float minY, float maxY)
{
	return maxX < -1.0f || maxY < -1.0f || minX >= 1.0f || minY >= 1.0f;
}

/** True when the box around the points lies wholly off the surface (see offSurface). */
inline bool culled(const math::float3* p, int count)
{
	float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
	for (int i = 1; i < count; ++i)
	{
		minX = fminf(minX, p[i].x);
		maxX = fmaxf(maxX, p[i].x);
		minY = fminf(minY, p[i].y);
		maxY = fmaxf(maxY, p[i].y);
	}
	return offSurface(minX, maxX, minY, maxY);
}

} // gr

#endif
