#ifndef TOOLS_CANVAS_H
#define TOOLS_CANVAS_H

#include <tools/Bitmap.h>
#include <memory>
#include <string>
#include <vector>

namespace tools
{

/** A colour with straight (not premultiplied) channels from 0 to 1. */
struct Colour
{
	float r, g, b, a;
};

/**
 * A colour written as art files and font definitions write it: "#rgb" (each digit doubled),
 * "#rrggbb" or "#rrggbbaa" in hexadecimal digits of either case; false for anything else.
 */
bool parseColour(const std::string& token, Colour& colour);

/** A point of the canvas; pixel (x, y) covers x..x+1, y..y+1 with its centre at x+0.5, y+0.5. */
struct Point
{
	float x, y;
};

/**
 * A shape by its signed distance: negative inside, positive outside, in pixels. Drawing takes a
 * pixel's coverage from the distance at its centre, which gives edges one pixel of smoothing.
 */
class Shape
{
public:
	virtual ~Shape() {}
	virtual float distance(float x, float y) const = 0;
	/** A box that holds the whole shape: left, top, right, bottom. */
	virtual void bounds(float& left, float& top, float& right, float& bottom) const = 0;
};

/** A rectangle, optionally with rounded corners. */
std::unique_ptr<Shape> roundRect(float x, float y, float width, float height, float radius);
std::unique_ptr<Shape> ellipse(float cx, float cy, float rx, float ry);
/** A polygon of three or more points, inside by the even-odd rule. */
std::unique_ptr<Shape> polygon(const std::vector<Point>& points);
/** A line of the width with round ends. */
std::unique_ptr<Shape> capsule(Point a, Point b, float width);
/**
 * The area below a curve that repeats over the period: y = base + the sum of the waves, each
 * amplitude * sin(2 pi (cycles * x / period + phase)). Whole cycles make a tile that repeats
 * seamlessly left to right.
 */
struct Wave
{
	float amplitude, cycles, phase;
};
std::unique_ptr<Shape> hills(float base, const std::vector<Wave>& waves, float period, float bottom);

/** What a pixel of a shape is painted with. */
class Paint
{
public:
	virtual ~Paint() {}
	virtual Colour at(float x, float y) const = 0;
};

std::unique_ptr<Paint> solid(Colour c);
/** From c1 at a to c2 at b, constant beyond both ends. */
std::unique_ptr<Paint> linearGradient(Point a, Colour c1, Point b, Colour c2);
/** From c1 at the centre to c2 at the radius and beyond. */
std::unique_ptr<Paint> radialGradient(Point centre, float radius, Colour c1, Colour c2);

/** How painted pixels combine with the canvas. */
enum BlendMode
{
	BLEND_OVER, // on top of what is there
	BLEND_ATOP, // only where the canvas is already covered, keeping its coverage
	BLEND_ERASE // removes coverage where the shape is
};

/** A picture being drawn, in premultiplied floating-point RGBA. */
class Canvas
{
public:
	Canvas(int width, int height);

	int width() const { return m_width; }
	int height() const { return m_height; }

	/** Fills the shape. */
	void fill(const Shape& shape, const Paint& paint, BlendMode mode);

	/** Paints a band of the width just inside the shape's edge. */
	void outline(const Shape& shape, const Paint& paint, float width, BlendMode mode);

	/** Multiplies the colour of each covered pixel by 1 + a random amount in [-amount, amount]. */
	void noise(unsigned seed, float amount);

	/** The picture in 8-bit straight RGBA. */
	Bitmap toBitmap() const;

	/** A pixel in straight RGBA, for checks. */
	Colour at(int x, int y) const;

private:
	int m_width, m_height;
	std::vector<float> m_pixels; // premultiplied r, g, b, a

	template <class Coverage>
	void paintCoverage(const Shape& shape, const Paint& paint, BlendMode mode, Coverage coverage);
};

/** A small deterministic random source, the same sequence for the same seed on every machine. */
class Random
{
public:
	explicit Random(unsigned seed) : m_state(seed * 2654435761u + 12345u)
	{
		if (m_state == 0)
			m_state = 1;
		next();
	}
	unsigned next()
	{
		m_state ^= m_state << 13;
		m_state ^= m_state >> 17;
		m_state ^= m_state << 5;
		return m_state;
	}
	/** A number in [lo, hi). */
	float range(float lo, float hi) { return lo + (hi - lo) * float(next() % 1000000u) / 1000000.f; }

private:
	unsigned m_state;
};

} // tools

#endif
