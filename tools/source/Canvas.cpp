/*
 * Draws antialiased shapes into a float RGBA buffer whose colours are premultiplied by alpha. A
 * shape gives the signed distance from a point to its edge, negative inside, and a box that limits
 * the pixels visited; a paint gives the colour at that point. paintCoverage turns the distance
 * into coverage and blends the colour in, so drawing order matters. Reading a pixel or converting
 * to a bitmap divides the alpha out again.
 */
#include <tools/Canvas.h>
#include <lang/Math.h>
#include <algorithm>
#include <cmath>

namespace tools
{

bool parseColour(const std::string& token, Colour& colour)
{
	// On a false return the caller's colour is left untouched.
	if (token.empty() || token[0] != '#')
		return false;
	const std::string hex = token.substr(1);
	for (char c : hex)
		if (lang::Math::hexDigitValue(c) < 0)
			return false;
	// Alpha starts opaque, so only the eight-digit form changes it.
	int channels[4] = {0, 0, 0, 255};
	if (hex.size() == 3)
	{
		// Multiplying by 17 doubles the digit, as f becomes ff: "#f80" gives 255, 136, 0.
		for (int k = 0; k < 3; ++k)
			channels[k] = lang::Math::hexDigitValue(hex[size_t(k)]) * 17;
	}
	else if (hex.size() == 6 || hex.size() == 8)
	{
		for (size_t k = 0; k < hex.size() / 2; ++k)
			channels[k] = lang::Math::hexDigitValue(hex[2 * k]) * 16 + lang::Math::hexDigitValue(hex[2 * k + 1]);
	}
	else
	{
		return false;
	}
	colour = Colour{channels[0] / 255.f, channels[1] / 255.f, channels[2] / 255.f, channels[3] / 255.f};
	return true;
}

namespace
{

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// The radius is held between zero and half the shorter side, so the corner arcs can't overlap.
class RoundRect : public Shape
{
public:
	RoundRect(float x, float y, float w, float h, float r) :
		m_cx(x + w / 2), m_cy(y + h / 2), m_hw(w / 2), m_hh(h / 2), m_r(std::min(std::max(r, 0.f), std::min(w, h) / 2))
	{
	}
	float distance(float x, float y) const override
	{
		// Symmetry folds the point into one quadrant, measured from the corner arc's centre. For a
		// 10 by 6 box of radius 2, the middle of the right side gives q = (2, -1) and distance 2 +
		// 0 - 2 = 0; the box's centre gives (-3, -1) and 0 - 1 - 2 = -3.
		const float qx = std::fabs(x - m_cx) - m_hw + m_r;
		const float qy = std::fabs(y - m_cy) - m_hh + m_r;
		return length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - m_r;
	}
	void bounds(float& l, float& t, float& r, float& b) const override
	{
		l = m_cx - m_hw, t = m_cy - m_hh, r = m_cx + m_hw, b = m_cy + m_hh;
	}

private:
	float m_cx, m_cy, m_hw, m_hh, m_r;
};

class Ellipse : public Shape
{
public:
	// The smallest radius of 0.01 keeps the divisions by the radii defined.
	Ellipse(float cx, float cy, float rx, float ry) :
		m_cx(cx), m_cy(cy), m_rx(std::max(rx, 0.01f)), m_ry(std::max(ry, 0.01f))
	{
	}
	float distance(float x, float y) const override
	{
		const float px = x - m_cx, py = y - m_cy;
		if (m_rx == m_ry)
			return length(px, py) - m_rx;
		// A first-order estimate, exact on the edge, which is where coverage needs it.
		const float k0 = length(px / m_rx, py / m_ry);
		const float k1 = length(px / (m_rx * m_rx), py / (m_ry * m_ry));
		// At the centre the estimate would be zero over zero, so the distance to the nearest edge
		// is returned instead.
		if (k1 == 0)
			return -std::min(m_rx, m_ry);
		return k0 * (k0 - 1) / k1;
	}
	void bounds(float& l, float& t, float& r, float& b) const override
	{
		l = m_cx - m_rx, t = m_cy - m_ry, r = m_cx + m_rx, b = m_cy + m_ry;
	}

private:
	float m_cx, m_cy, m_rx, m_ry;
};

// The distance is that to the nearest edge, and its sign comes from counting the edges crossed by
// a ray towards greater x. An odd count is inside, so areas overlapped twice become holes.
class Polygon : public Shape
{
public:
	explicit Polygon(const std::vector<Point>& points) : m_points(points) {}
	float distance(float x, float y) const override
	{
		float best = 1e30f;
		bool inside = false;
		const size_t n = m_points.size();
		// Starting j at the last point includes the edge that closes the outline.
		for (size_t i = 0, j = n - 1; i < n; j = i++)
		{
			const Point& a = m_points[i];
			const Point& b = m_points[j];
			const float ex = b.x - a.x, ey = b.y - a.y;
			const float wx = x - a.x, wy = y - a.y;
			const float e2 = ex * ex + ey * ey;
			const float t = e2 > 0 ? clamp01((wx * ex + wy * ey) / e2) : 0;
			best = std::min(best, length(wx - ex * t, wy - ey * t));
			// Comparing one end strictly counts a corner shared by two edges consistently, and it
			// rules out level edges, for which the division would be by zero.
			if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
				inside = !inside;
		}
		return inside ? -best : best;
	}
	void bounds(float& l, float& t, float& r, float& b) const override
	{
		l = t = 1e30f;
		r = b = -1e30f;
		for (const Point& p : m_points)
		{
			l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
		}
	}

private:
	std::vector<Point> m_points;
};

// Distance to the segment less half the width, which rounds both ends; equal end points give a
// disc.
class Capsule : public Shape
{
public:
	Capsule(Point a, Point b, float width) : m_a(a), m_b(b), m_r(width / 2) {}
	float distance(float x, float y) const override
	{
		const float ex = m_b.x - m_a.x, ey = m_b.y - m_a.y;
		const float wx = x - m_a.x, wy = y - m_a.y;
		const float e2 = ex * ex + ey * ey;
		const float t = e2 > 0 ? clamp01((wx * ex + wy * ey) / e2) : 0;
		return length(wx - ex * t, wy - ey * t) - m_r;
	}
	void bounds(float& l, float& t, float& r, float& b) const override
	{
		l = std::min(m_a.x, m_b.x) - m_r, t = std::min(m_a.y, m_b.y) - m_r;
		r = std::max(m_a.x, m_b.x) + m_r, b = std::max(m_a.y, m_b.y) + m_r;
	}

private:
	Point m_a, m_b;
	float m_r;
};

// Fills the area under a sum of sine waves, with y growing downwards. distance knows only the
// curve; the sides and bottom are limited through bounds alone. Waves with whole cycles meet at
// the same height at x = 0 and x = m_period, so the picture can repeat.
class Hills : public Shape
{
public:
	Hills(float base, const std::vector<Wave>& waves, float period, float bottom) :
		m_base(base), m_waves(waves), m_period(period), m_bottom(bottom)
	{
	}
	float distance(float x, float y) const override
	{
		float curve = m_base, slope = 0;
		for (const Wave& w : m_waves)
		{
			const float angle = 2 * lang::Math::PI * (w.cycles * x / m_period + w.phase);
			curve += w.amplitude * std::sin(angle);
			slope += w.amplitude * std::cos(angle) * 2 * lang::Math::PI * w.cycles / m_period;
		}
		// Above the curve is outside; the vertical gap is scaled by the slope to approach the
		// true distance, which keeps steep edges as smooth as flat ones.
		return (curve - y) / std::sqrt(1 + slope * slope);
	}
	void bounds(float& l, float& t, float& r, float& b) const override
	{
		float top = m_base;
		// Assumes that all the waves peak at one point, so the box may be taller than the curve
		// but never cuts it.
		for (const Wave& w : m_waves)
			top -= std::fabs(w.amplitude);
		l = 0, t = top, r = m_period, b = m_bottom;
	}

private:
	float m_base;
	std::vector<Wave> m_waves;
	float m_period, m_bottom;
};

class Solid : public Paint
{
public:
	explicit Solid(Colour c) : m_c(c) {}
	Colour at(float, float) const override { return m_c; }

private:
	Colour m_c;
};

Colour mix(Colour a, Colour b, float t)
{
	return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

class Linear : public Paint
{
public:
	Linear(Point a, Colour c1, Point b, Colour c2) : m_a(a), m_b(b), m_c1(c1), m_c2(c2) {}
	Colour at(float x, float y) const override
	{
		const float ex = m_b.x - m_a.x, ey = m_b.y - m_a.y;
		const float e2 = ex * ex + ey * ey;
		// Projects the point onto the line from a to b. Beyond the ends the end colours continue,
		// and coinciding points give the first colour everywhere.
		const float t = e2 > 0 ? clamp01(((x - m_a.x) * ex + (y - m_a.y) * ey) / e2) : 0;
		return mix(m_c1, m_c2, t);
	}

private:
	Point m_a, m_b;
	Colour m_c1, m_c2;
};

class Radial : public Paint
{
public:
	Radial(Point centre, float radius, Colour c1, Colour c2) : m_centre(centre), m_radius(radius), m_c1(c1), m_c2(c2) {}
	Colour at(float x, float y) const override
	{
		// A radius of zero or less gives the outer colour everywhere.
		const float t = m_radius > 0 ? clamp01(length(x - m_centre.x, y - m_centre.y) / m_radius) : 1;
		return mix(m_c1, m_c2, t);
	}

private:
	Point m_centre;
	float m_radius;
	Colour m_c1, m_c2;
};

} // namespace

std::unique_ptr<Shape> roundRect(float x, float y, float width, float height, float radius)
{
	return std::unique_ptr<Shape>(new RoundRect(x, y, width, height, radius));
}

std::unique_ptr<Shape> ellipse(float cx, float cy, float rx, float ry)
{
	return std::unique_ptr<Shape>(new Ellipse(cx, cy, rx, ry));
}

std::unique_ptr<Shape> polygon(const std::vector<Point>& points) { return std::unique_ptr<Shape>(new Polygon(points)); }

std::unique_ptr<Shape> capsule(Point a, Point b, float width)
{
	return std::unique_ptr<Shape>(new Capsule(a, b, width));
}

std::unique_ptr<Shape> hills(float base, const std::vector<Wave>& waves, float period, float bottom)
{
	return std::unique_ptr<Shape>(new Hills(base, waves, period, bottom));
}

std::unique_ptr<Paint> solid(Colour c) { return std::unique_ptr<Paint>(new Solid(c)); }

std::unique_ptr<Paint> linearGradient(Point a, Colour c1, Point b, Colour c2)
{
	return std::unique_ptr<Paint>(new Linear(a, c1, b, c2));
}

std::unique_ptr<Paint> radialGradient(Point centre, float radius, Colour c1, Colour c2)
{
	return std::unique_ptr<Paint>(new Radial(centre, radius, c1, c2));
}

Canvas::Canvas(int width, int height) :
	m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height) * 4, 0.f)
{
}

template <class Coverage>
void Canvas::paintCoverage(const Shape& shape, const Paint& paint, BlendMode mode, Coverage coverage)
{
	float l, t, r, b;
	shape.bounds(l, t, r, b);
	// Coverage reaches half a pixel past the edge, so the box is widened by a pixel before being
	// clipped to the canvas.
	const int x0 = std::max(0, int(std::floor(l)) - 1), y0 = std::max(0, int(std::floor(t)) - 1);
	const int x1 = std::min(m_width, int(std::ceil(r)) + 1), y1 = std::min(m_height, int(std::ceil(b)) + 1);
	for (int y = y0; y < y1; ++y)
	{
		for (int x = x0; x < x1; ++x)
		{
			const float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
			const float cover = coverage(shape.distance(cx, cy));
			if (cover <= 0)
				continue;
			const Colour c = paint.at(cx, cy);
			// The paint's alpha and the coverage act as one factor. White at half coverage over an
			// empty pixel stores 0.5 in all four channels, which at() reads back as white with
			// alpha 0.5.
			const float sa = clamp01(c.a) * cover;
			float* d = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
			switch (mode)
			{
			case BLEND_OVER:
				d[0] = c.r * sa + d[0] * (1 - sa);
				d[1] = c.g * sa + d[1] * (1 - sa);
				d[2] = c.b * sa + d[2] * (1 - sa);
				d[3] = sa + d[3] * (1 - sa);
				break;
			// Alpha stays as it was and the paint is scaled by it, so empty pixels remain empty.
			case BLEND_ATOP:
				d[0] = c.r * sa * d[3] + d[0] * (1 - sa);
				d[1] = c.g * sa * d[3] + d[1] * (1 - sa);
				d[2] = c.b * sa * d[3] + d[2] * (1 - sa);
				break;
			// Only the paint's alpha counts here; scaling all four channels keeps the colour
			// premultiplied.
			case BLEND_ERASE:
				for (int k = 0; k < 4; ++k)
					d[k] *= 1 - sa;
				break;
			}
		}
	}
}

void Canvas::fill(const Shape& shape, const Paint& paint, BlendMode mode)
{
	// Coverage falls from 1 to 0 across one pixel centred on the edge: 1 at -0.5, 0.5 at 0 and 0
	// at 0.5.
	paintCoverage(shape, paint, mode, [](float d) { return clamp01(0.5f - d); });
}

void Canvas::outline(const Shape& shape, const Paint& paint, float width, BlendMode mode)
{
	// Subtracts the shape shrunk by width from the shape itself, so the line lies inside the edge.
	// With width 2, distance -1 gives 1 - 0 = 1 and -3 gives 1 - 1 = 0.
	paintCoverage(shape, paint, mode, [width](float d) { return clamp01(0.5f - d) - clamp01(0.5f - (d + width)); });
}

void Canvas::noise(unsigned seed, float amount)
{
	Random random(seed);
	for (size_t i = 0; i < m_pixels.size(); i += 4)
	{
		// One factor serves all three colours of a pixel, so it changes brightness rather than
		// tint. The cap at alpha keeps the colours valid as premultiplied values. Empty pixels
		// draw a factor too, so the sequence doesn't depend on what was painted.
		const float factor = 1 + random.range(-amount, amount);
		for (int k = 0; k < 3; ++k)
			m_pixels[i + size_t(k)] = std::min(m_pixels[i + size_t(k)] * factor, m_pixels[i + 3]);
	}
}

Colour Canvas::at(int x, int y) const
{
	// The coordinates aren't checked; they must lie within the canvas.
	const float* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
	if (p[3] <= 0)
		return Colour{0, 0, 0, 0};
	return Colour{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

Bitmap Canvas::toBitmap() const
{
	Bitmap bitmap(m_width, m_height);
	for (int y = 0; y < m_height; ++y)
	{
		for (int x = 0; x < m_width; ++x)
		{
			const Colour c = at(x, y);
			unsigned char* p = bitmap.pixel(x, y);
			p[0] = (unsigned char)std::lround(clamp01(c.r) * 255);
			p[1] = (unsigned char)std::lround(clamp01(c.g) * 255);
			p[2] = (unsigned char)std::lround(clamp01(c.b) * 255);
			p[3] = (unsigned char)std::lround(clamp01(c.a) * 255);
			// Alpha below half a step rounds to 0, as 0.001 does; clearing the colour then makes
			// all invisible pixels identical.
			if (p[3] == 0)
				p[0] = p[1] = p[2] = 0;
		}
	}
	return bitmap;
}

} // tools
