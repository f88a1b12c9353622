/*
 * Turns the lines of an art file into pictures. The constructor first collects the templates and
 * then expands the other lines, which gives a table of named colours and a flat list of lines, so
 * a template or a colour may be used above the line that defines it. Drawing walks that list in
 * order: a sprite line starts a new canvas, and other lines are looked up in the command table,
 * whose functions read their arguments one by one and paint on the current canvas. Expressions in
 * braces are evaluated only at that point, after template parameters have been replaced.
 */
#include <tools/ArtDescription.h>
#include <tools/Files.h>
#include <lang/Math.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <memory>

namespace tools
{

namespace
{

// Ends the recursion of templates that use themselves or each other. The message in expand spells
// the number out, so the two have to change together.
const int MAX_TEMPLATE_DEPTH = 16;
// The largest width or height of a sprite in pixels, which bounds the memory one canvas can ask
// for.
const int MAX_SIDE = 4096;

// Adds the chain of template uses to the message, since the line alone points into the template's
// body. Callers carry on as if their check had passed, so this must not return.
[[noreturn]] void failArt(const ArtLine& line, const std::string& message)
{
	failAt(line.line, message + line.usedFrom);
}

// Plain ranges keep the result independent of the locale and of whether char is signed.
bool isIdentifierChar(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

/** The token with every $name and ${name} of the parameters replaced by its argument. */
std::string substitute(const std::string& token, const std::vector<std::string>& parameters,
	const std::vector<std::string>& arguments, const DescriptionLine& line, const std::string& usedFrom)
{
	// The token is read once from left to right and an inserted argument is not scanned again. The
	// caller has to pass as many arguments as parameters, because the index of a name in one list
	// is used in the other.
	std::string out;
	size_t i = 0;
	while (i < token.size())
	{
		if (token[i] != '$')
		{
			out += token[i++];
			continue;
		}
		std::string name;
		if (i + 1 < token.size() && token[i + 1] == '{')
		{
			// Braces end a name that letters or digits follow: with $w as 8, "${w}px" gives "8px",
			// while "$wpx" looks for a parameter called $wpx.
			const size_t close = token.find('}', i + 2);
			if (close == std::string::npos)
				failAt(line, "an unclosed ${ in \"" + token + "\"" + usedFrom);
			name = token.substr(i + 2, close - i - 2);
			i = close + 1;
		}
		else
		{
			size_t end = i + 1;
			while (end < token.size() && isIdentifierChar(token[end]))
				++end;
			name = token.substr(i + 1, end - i - 1);
			i = end;
		}
		size_t k = 0;
		// Parameters are stored with their $, hence the prefix in the comparison. A lone $ gives
		// an empty name, which matches nothing because the constructor demands at least one
		// character after the $.
		while (k < parameters.size() && parameters[k] != "$" + name)
			++k;
		if (k == parameters.size())
			failAt(line, "unknown parameter $" + name + usedFrom);
		out += arguments[k];
	}
	return out;
}

// A recursive descent parser with one method per level of precedence: sum calls product, product
// calls unary, and unary returns to sum for parentheses. So 2 + 3 * 4 gives 2 + 12 = 14. An error
// only clears m_ok and parsing goes on. The loops repeat only after a character was consumed, so
// faulty text ends them too. The text is held by reference and has to outlive the parser.
class ExpressionParser
{
public:
	explicit ExpressionParser(const std::string& text) : m_text(text), m_pos(0), m_ok(true) {}

	// Succeeds only if the whole text was used: "2 3" stops in front of the 3 and fails. The check
	// for a finite value catches overflow. The value is assigned even when the result is false.
	bool parse(double& value)
	{
		value = sum();
		skipBlanks();
		return m_ok && m_pos == m_text.size() && std::isfinite(value);
	}

private:
	const std::string& m_text;
	size_t m_pos;
	bool m_ok;

	void skipBlanks()
	{
		while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
			++m_pos;
	}
	bool accept(char c)
	{
		skipBlanks();
		if (m_pos < m_text.size() && m_text[m_pos] == c)
		{
			++m_pos;
			return true;
		}
		return false;
	}
	double sum()
	{
		// Collecting into v makes the operators group from the left: 10 - 4 - 3 is 6 - 3 = 3.
		double v = product();
		for (;;)
		{
			if (accept('+'))
				v += product();
			else if (accept('-'))
				v -= product();
			else
				return v;
		}
	}
	double product()
	{
		double v = unary();
		for (;;)
		{
			if (accept('*'))
			{
				v *= unary();
			}
			else if (accept('/'))
			{
				// A zero divisor marks the expression as failed and leaves v as it was, so no
				// division by zero takes place.
				const double d = unary();
				if (d == 0)
					m_ok = false;
				else
					v /= d;
			}
			else
			{
				return v;
			}
		}
	}
	double unary()
	{
		// A sign binds tighter than the operators of product and may be repeated: 2 - -3 gives 5.
		if (accept('-'))
			return -unary();
		if (accept('+'))
			return unary();
		if (accept('('))
		{
			const double v = sum();
			if (!accept(')'))
				m_ok = false;
			return v;
		}
		skipBlanks();
		const size_t start = m_pos;
		// Takes only digits and dots, so exponents are not part of the syntax. Whether the run is
		// a number is left to parseNumber.
		while (m_pos < m_text.size() && ((m_text[m_pos] >= '0' && m_text[m_pos] <= '9') || m_text[m_pos] == '.'))
			++m_pos;
		double v = 0;
		if (!parseNumber(m_text.substr(start, m_pos - start), v))
			m_ok = false;
		return v;
	}
};

/** Reads the arguments of one drawing line, with the line for messages. */
class ArgumentReader
{
public:
	// Reading starts at token 1 because token 0 is the keyword. The line and the colours are held
	// by reference and have to outlive the reader.
	ArgumentReader(const ArtLine& line, const std::map<std::string, Colour>& colours) :
		m_line(line), m_colours(colours), m_next(1)
	{
	}

	bool atEnd() const { return m_next >= tokens().size(); }
	const std::string& peek() const { return tokens()[m_next]; }

	/** True when the next token reads as a number (an expression counts). */
	bool nextIsNumber() const
	{
		// Looks ahead without consuming, which lets poly and hills read lists of free length: the
		// first word that is no number, such as "fill", ends the list.
		double v;
		return !atEnd() && toNumber(peek(), v);
	}

	// Both limits are allowed values. The token is consumed only after every check has passed. For
	// whole numbers the limits apply before rounding down, so -0.5 is refused where the minimum is
	// 0.
	float number(const char* what, double min = -1e6, double max = 1e6)
	{
		if (atEnd())
			failArt(m_line, std::string("missing ") + what);
		double v = 0;
		const std::string& token = tokens()[m_next];
		if (!toNumber(token, v))
			failArt(m_line, std::string(what) + " must be a number, not \"" + token + "\"");
		if (v < min || v > max)
			failArt(m_line, std::string(what) + " is out of range: " + token);
		++m_next;
		return float(v);
	}

	/** A number rounded down to a whole one (counts and seeds are often expressions). */
	int whole(const char* what, int min, int max) { return int(std::floor(number(what, min, max))); }

	Colour colour(const char* what)
	{
		if (atEnd())
			failArt(m_line, std::string("missing ") + what);
		const std::string& token = tokens()[m_next++];
		Colour c;
		// Named colours are looked up only while drawing, when the table is complete.
		if (!token.empty() && token[0] == '@')
		{
			const auto found = m_colours.find(token.substr(1));
			if (found == m_colours.end())
				failArt(m_line, "unknown colour " + token);
			return found->second;
		}
		if (!parseColour(token, c))
			failArt(m_line, std::string(what) + " must be #rgb, #rrggbb, #rrggbbaa or @name, not \"" + token + "\"");
		return c;
	}

	// Takes the next token whatever it is. Callers that have already peeked at an optional word
	// use it just to step over that word.
	std::string word(const char* what)
	{
		if (atEnd())
			failArt(m_line, std::string("missing ") + what);
		return tokens()[m_next++];
	}

	const ArtLine& line() const { return m_line; }

private:
	const ArtLine& m_line;
	const std::map<std::string, Colour>& m_colours;
	size_t m_next;

	const std::vector<std::string>& tokens() const { return m_line.line.tokens; }

	static bool toNumber(const std::string& token, double& v)
	{
		// Only the outer braces are removed here; inner ones come from arguments that are
		// expressions themselves. With $w as "{4 + 4}", the token "{$w / 2}" becomes "{{4 + 4} /
		// 2}" and evaluates to 4.
		if (token.size() >= 2 && token[0] == '{' && token[token.size() - 1] == '}')
			return evaluateExpression(token.substr(1, token.size() - 2), v);
		return parseNumber(token, v);
	}
};

/** The fill and outline of a shape line. */
struct PaintSettings
{
	// A null pointer means that the line did not ask for that part. The blend mode applies to the
	// fill and the outline alike.
	std::unique_ptr<Paint> fill;
	std::unique_ptr<Paint> outline;
	float outlineWidth = 0;
	BlendMode mode = BLEND_OVER;
};

// Reads up to the end of the line, so a command has to take its own arguments first. The options
// may come in any order, and a repeated one replaces the earlier.
PaintSettings readPaint(ArgumentReader& args)
{
	PaintSettings settings;
	while (!args.atEnd())
	{
		const std::string option = args.word("a paint");
		if (option == "fill")
		{
			if (!args.atEnd() && args.peek() == "linear")
			{
				args.word("linear");
				// Each value is read into a variable first because declarators are evaluated from
				// left to right. As arguments of the gradient call the reads could happen in
				// another order and mix up the tokens.
				const float x1 = args.number("x1"), y1 = args.number("y1");
				const Colour c1 = args.colour("the first colour");
				const float x2 = args.number("x2"), y2 = args.number("y2");
				const Colour c2 = args.colour("the second colour");
				settings.fill = linearGradient(Point{x1, y1}, c1, Point{x2, y2}, c2);
			}
			else if (!args.atEnd() && args.peek() == "radial")
			{
				args.word("radial");
				const float cx = args.number("cx"), cy = args.number("cy"), r = args.number("radius", 0);
				const Colour c1 = args.colour("the centre colour");
				const Colour c2 = args.colour("the edge colour");
				settings.fill = radialGradient(Point{cx, cy}, r, c1, c2);
			}
			else
			{
				settings.fill = solid(args.colour("the fill colour"));
			}
		}
		else if (option == "outline")
		{
			settings.outline = solid(args.colour("the outline colour"));
			settings.outlineWidth = args.number("the outline width", 0, 1000);
		}
		else if (option == "atop")
		{
			settings.mode = BLEND_ATOP;
		}
		else if (option == "erase")
		{
			settings.mode = BLEND_ERASE;
		}
		else
		{
			failArt(args.line(), "unknown paint \"" + option + "\" (fill, outline, atop or erase)");
		}
	}
	// A mode alone, such as "atop", paints nothing, so it is refused as well.
	if (!settings.fill && !settings.outline)
		failArt(args.line(), "the shape has no fill and no outline");
	return settings;
}

void paintShape(Canvas& canvas, const Shape& shape, ArgumentReader& args)
{
	const PaintSettings settings = readPaint(args);
	// The fill goes first so that the outline lies on top of it.
	if (settings.fill)
		canvas.fill(shape, *settings.fill, settings.mode);
	if (settings.outline)
		canvas.outline(shape, *settings.outline, settings.outlineWidth, settings.mode);
}

/** A point on the picture's edge, one pixel inside, and the direction towards the middle. */
void edgePoint(Random& random, int w, int h, Point& p, float& angle)
{
	// Sides 0 to 3 are top, right, bottom and left. The other coordinate stays between 15% and 85%
	// of the side, away from the corners: from 15 to 85 on a side of 100.
	const int side = int(random.next() % 4u);
	const float fw = float(w), fh = float(h);
	switch (side)
	{
	case 0: p = Point{random.range(fw * 0.15f, fw * 0.85f), 1}; break;
	case 1: p = Point{fw - 1, random.range(fh * 0.15f, fh * 0.85f)}; break;
	case 2: p = Point{random.range(fw * 0.15f, fw * 0.85f), fh - 1}; break;
	default: p = Point{1, random.range(fh * 0.15f, fh * 0.85f)}; break;
	}
	// Since y grows downwards, the point (50, 1) of a 100 by 100 picture gets atan2(49, 0), a
	// quarter turn, which points down into the picture.
	angle = std::atan2(fh / 2 - p.y, fw / 2 - p.x);
}

void drawCrack(
	Canvas& canvas, Random& random, Point p, float angle, float step, int segments, float width, const Paint& paint)
{
	for (int s = 0; s < segments; ++s)
	{
		// The turn is added to the last direction, so the crack wanders instead of jittering
		// around one line. The angle and the point are copies; the caller's stay as they were.
		angle += random.range(-0.7f, 0.7f);
		// Inside braces the values are evaluated in order, so x always takes its random number
		// before y. That order is part of what makes a seed repeatable.
		const Point q{p.x + std::cos(angle) * step * random.range(0.6f, 1.2f),
			p.y + std::sin(angle) * step * random.range(0.6f, 1.2f)};
		// Each segment loses 15% of the first width: 1, 0.85, 0.7 and 0.55 for four segments. More
		// than seven would make the width negative.
		canvas.fill(*capsule(p, q, width * (1 - 0.15f * float(s))), paint, BLEND_ATOP);
		p = q;
	}
}

/** rect <x> <y> <w> <h> [radius <r>] <paint> */
void drawRect(Canvas& canvas, ArgumentReader& args)
{
	const float x = args.number("x"), y = args.number("y"), rw = args.number("width", 0), rh = args.number("height", 0);
	float radius = 0;
	// The optional word has to be taken before the paint is read, since readPaint refuses words it
	// does not know.
	if (!args.atEnd() && args.peek() == "radius")
	{
		args.word("radius");
		radius = args.number("the radius", 0);
	}
	paintShape(canvas, *roundRect(x, y, rw, rh, radius), args);
}

/** circle <cx> <cy> <r> <paint> */
void drawCircle(Canvas& canvas, ArgumentReader& args)
{
	const float cx = args.number("cx"), cy = args.number("cy"), r = args.number("the radius", 0);
	paintShape(canvas, *ellipse(cx, cy, r, r), args);
}

/** ellipse <cx> <cy> <rx> <ry> <paint> */
void drawEllipse(Canvas& canvas, ArgumentReader& args)
{
	const float cx = args.number("cx"), cy = args.number("cy"), rx = args.number("rx", 0), ry = args.number("ry", 0);
	paintShape(canvas, *ellipse(cx, cy, rx, ry), args);
}

/** poly <x> <y> <x> <y> <x> <y> ... <paint> */
void drawPoly(Canvas& canvas, ArgumentReader& args)
{
	std::vector<Point> points;
	// Numbers are taken in pairs. With an odd count the missing y is looked for in the word that
	// follows, and the line fails there.
	while (args.nextIsNumber())
	{
		const float x = args.number("x");
		points.push_back(Point{x, args.number("y")});
	}
	if (points.size() < 3)
		failArt(args.line(), "a polygon needs at least three points");
	paintShape(canvas, *polygon(points), args);
}

/** line <x1> <y1> <x2> <y2> <width> <paint>: a stroke with round ends */
void drawStroke(Canvas& canvas, ArgumentReader& args)
{
	const float x1 = args.number("x1"), y1 = args.number("y1"), x2 = args.number("x2"), y2 = args.number("y2");
	const float width = args.number("the width", 0);
	paintShape(canvas, *capsule(Point{x1, y1}, Point{x2, y2}, width), args);
}

/** star <cx> <cy> <points> <outer> <inner> [angle <degrees>] <paint> */
void drawStar(Canvas& canvas, ArgumentReader& args)
{
	const float cx = args.number("cx"), cy = args.number("cy");
	const int n = args.whole("the number of points", 2, 100);
	const float outer = args.number("the outer radius", 0), inner = args.number("the inner radius", 0);
	// With y growing downwards, -90 degrees puts the first point straight up.
	float angle = -90;
	if (!args.atEnd() && args.peek() == "angle")
	{
		args.word("angle");
		angle = args.number("the angle");
	}
	std::vector<Point> points;
	// The corners alternate between the outer and the inner radius, 180 / n degrees apart. Five
	// points give ten corners in steps of 36 degrees: -90 outer, -54 inner, -18 outer and so on.
	for (int i = 0; i < 2 * n; ++i)
	{
		const float a = (angle + 180.f * float(i) / float(n)) * lang::Math::PI / 180.f;
		const float r = i % 2 == 0 ? outer : inner;
		points.push_back(Point{cx + r * std::cos(a), cy + r * std::sin(a)});
	}
	paintShape(canvas, *polygon(points), args);
}

/** hills <base> <amplitude> <cycles> <phase> [...] <paint> */
void drawHills(Canvas& canvas, ArgumentReader& args)
{
	const int w = canvas.width(), h = canvas.height();
	const float base = args.number("the base line");
	std::vector<Wave> waves;
	while (args.nextIsNumber())
	{
		const float amplitude = args.number("an amplitude");
		// Whole cycles bring each wave back to its starting height at the right edge, which is
		// what lets the picture tile.
		const float cycles = float(args.whole("the cycles across the picture", 0, 1000));
		waves.push_back(Wave{amplitude, cycles, args.number("a phase")});
	}
	if (waves.empty())
		failArt(args.line(), "hills need at least one wave: amplitude, cycles, phase");
	paintShape(canvas, *hills(base, waves, float(w), float(h)), args);
}

/** grain <seed> <count> <width> <colour> */
void drawGrain(Canvas& canvas, ArgumentReader& args)
{
	const int w = canvas.width(), h = canvas.height();
	// Each random command has a generator of its own, so its result does not depend on other
	// lines. Adding, removing or reordering draws from it changes the pictures of existing seeds.
	Random random(unsigned(args.whole("the seed", 0, 1000000000)));
	const int count = args.whole("the count", 0, 10000);
	const float width = args.number("the width", 0, 100);
	const std::unique_ptr<Paint> paint = solid(args.colour("the colour"));
	for (int i = 0; i < count; ++i)
	{
		float y = random.range(0, float(h));
		// Streaks may start left of the picture and run out on the right, so they do not all begin
		// at the edge. At a width of 100 they start between -20 and 70 and are 30 to 90 long.
		float x = random.range(-0.2f * float(w), 0.7f * float(w));
		const float length = random.range(0.3f, 0.9f) * float(w);
		const float drift = random.range(-0.05f, 0.05f);
		// Four short pieces share one drift, and each is shifted by up to 0.4 pixels, which bends
		// the streak slightly.
		for (int s = 0; s < 4; ++s)
		{
			const float dx = length / 4;
			const float dy = drift * dx + random.range(-0.4f, 0.4f);
			canvas.fill(*capsule(Point{x, y}, Point{x + dx, y + dy}, width), *paint, BLEND_ATOP);
			x += dx;
			y += dy;
		}
	}
}

/** speckle <seed> <count> <rmin> <rmax> <colour> */
void drawSpeckle(Canvas& canvas, ArgumentReader& args)
{
	const int w = canvas.width(), h = canvas.height();
	Random random(unsigned(args.whole("the seed", 0, 1000000000)));
	const int count = args.whole("the count", 0, 100000);
	// The smallest radius is the lower limit for the largest, so a reversed pair is refused and
	// the range below is in order.
	const float rmin = args.number("the smallest radius", 0, 1000),
				rmax = args.number("the largest radius", rmin, 1000);
	const std::unique_ptr<Paint> paint = solid(args.colour("the colour"));
	for (int i = 0; i < count; ++i)
	{
		const float x = random.range(0, float(w)), y = random.range(0, float(h)), r = random.range(rmin, rmax);
		canvas.fill(*ellipse(x, y, r, r), *paint, BLEND_ATOP);
	}
}

/** cracks <seed> <count> <width> <colour> */
void drawCracks(Canvas& canvas, ArgumentReader& args)
{
	const int w = canvas.width(), h = canvas.height();
	Random random(unsigned(args.whole("the seed", 0, 1000000000)));
	const int count = args.whole("the count", 0, 1000);
	const float width = args.number("the width", 0, 100);
	const std::unique_ptr<Paint> paint = solid(args.colour("the colour"));
	// Mostly follows the shorter side, so that cracks fit a narrow picture, with a small share of
	// the longer one: 200 by 50 gives 11 + 8 = 19 pixels.
	const float step = float(std::min(w, h)) * 0.22f + float(std::max(w, h)) * 0.04f;
	for (int i = 0; i < count; ++i)
	{
		Point p;
		float angle;
		edgePoint(random, w, h, p, angle);
		drawCrack(canvas, random, p, angle, step, 4, width, *paint);
		// About half of the cracks get a thinner, shorter side branch. It starts one step from the
		// edge point along the first direction, because the turns made inside drawCrack are not
		// handed back.
		if (random.next() % 2u == 0)
			drawCrack(canvas, random, Point{p.x + std::cos(angle) * step, p.y + std::sin(angle) * step},
				angle + random.range(-1.2f, 1.2f), step * 0.7f, 2, width * 0.8f, *paint);
	}
}

/** chips <seed> <count> <size> */
void drawChips(Canvas& canvas, ArgumentReader& args)
{
	const int w = canvas.width(), h = canvas.height();
	Random random(unsigned(args.whole("the seed", 0, 1000000000)));
	const int count = args.whole("the count", 0, 1000);
	const float size = args.number("the size", 0, 1000);
	const std::unique_ptr<Paint> paint = solid(Colour{0, 0, 0, 1});
	for (int i = 0; i < count; ++i)
	{
		Point p;
		float angle;
		edgePoint(random, w, h, p, angle);
		const float s = size * random.range(0.6f, 1.2f);
		const float spread = random.range(0.5f, 0.9f);
		// A notch: a triangle with its tip pointing inwards and its base beyond the edge.
		const Point tip{p.x + std::cos(angle) * s, p.y + std::sin(angle) * s};
		// The base corners lie s outside the edge point and s * spread to either side. For p (50,
		// 1) pointing down, s 4 and spread 0.5, the tip is (50, 5) and the base runs from (48, -3)
		// to (52, -3).
		const Point a{p.x - std::cos(angle) * s + std::cos(angle + lang::Math::PI / 2) * s * spread,
			p.y - std::sin(angle) * s + std::sin(angle + lang::Math::PI / 2) * s * spread};
		const Point b{p.x - std::cos(angle) * s - std::cos(angle + lang::Math::PI / 2) * s * spread,
			p.y - std::sin(angle) * s - std::sin(angle + lang::Math::PI / 2) * s * spread};
		canvas.fill(*polygon({tip, a, b}), *paint, BLEND_ERASE);
	}
}

/** noise <seed> <amount> */
void drawNoise(Canvas& canvas, ArgumentReader& args)
{
	const int seed = args.whole("the seed", 0, 1000000000);
	canvas.noise(unsigned(seed), args.number("the amount", 0, 1));
}

/**
 * The drawing commands, by keyword; each reads its arguments after the keyword and draws. The
 * argument words are the ones the tool's help lists.
 */
const struct
{
	// Keywords have to differ, since the search takes the first match.
	const char* keyword;
	void (*draw)(Canvas& canvas, ArgumentReader& args);
	// Shown in the help only. The draw function reads its arguments on its own, so a change there
	// has to be repeated here.
	const char* arguments;
	const char* what;
} s_commands[] = {
	{"rect", drawRect, "<x> <y> <w> <h> [radius <r>] <paint>", "a rectangle, corners rounded by the radius"},
	{"circle", drawCircle, "<cx> <cy> <r> <paint>", "a circle"},
	{"ellipse", drawEllipse, "<cx> <cy> <rx> <ry> <paint>", "an ellipse"},
	{"poly", drawPoly, "<x> <y> <x> <y> <x> <y> ... <paint>", "a polygon of three or more points"},
	{"line", drawStroke, "<x1> <y1> <x2> <y2> <width> <paint>", "a stroke with round ends"},
	{"star", drawStar, "<cx> <cy> <points> <outer> <inner> [angle <degrees>] <paint>", "a star"},
	{"hills", drawHills, "<base> <amplitude> <cycles> <phase> [<amplitude> <cycles> <phase> ...] <paint>",
		"the area below a wavy line that tiles left to right"},
	{"grain", drawGrain, "<seed> <count> <width> <colour>", "random streaks on what is drawn (wood)"},
	{"speckle", drawSpeckle, "<seed> <count> <rmin> <rmax> <colour>", "random dots on what is drawn (stone)"},
	{"cracks", drawCracks, "<seed> <count> <width> <colour>", "random cracks from the edges inwards"},
	{"chips", drawChips, "<seed> <count> <size>", "random notches cut from the edges"},
	{"noise", drawNoise, "<seed> <amount>", "random brightness of each pixel (amount 0 to 1)"},
};

void drawLine(Canvas& canvas, const ArtLine& line, const std::map<std::string, Colour>& colours)
{
	ArgumentReader args(line, colours);
	const std::string& k = line.line.keyword();
	const auto* command = std::find_if(
		std::begin(s_commands), std::end(s_commands), [&k](const auto& entry) { return k == entry.keyword; });
	if (command == std::end(s_commands))
		failArt(line, "unknown keyword \"" + k + "\"");
	command->draw(canvas, args);
	// Catches tokens that a command did not take, such as a paint after the colour of a grain
	// line.
	if (!args.atEnd())
		failArt(line, "unexpected \"" + args.peek() + "\" at the end of the line");
}

} // namespace

std::string artLanguageHelp()
{
	std::string text =
		"Art file lines (one a line, # comments, \"quoted tokens\"):\n"
		"  color <name> <colour>                 a named colour, written @name afterwards\n"
		"  template <name> [$param ...]          lines up to \"end\" that \"use\" repeats\n"
		"  end\n"
		"  use <template> [argument ...]         the template's lines with $param replaced\n"
		"  sprite <name> <width> <height> [pivot center | pivot bottom | pivot top-left | pivot <x> <y>]\n"
		"                                        starts a transparent picture; the lines below draw on it\n"
		"Drawing commands:\n";
	// Built from the same table that drawLine searches, so a new command needs no entry of its own
	// here.
	for (const auto& command : s_commands)
		text += "  " + std::string(command.keyword) + " " + command.arguments + "\n      " + command.what + "\n";
	text += "A paint is any of: fill <colour> | fill linear <x1> <y1> <colour> <x2> <y2> <colour> |\n"
			"  fill radial <cx> <cy> <r> <colour> <colour> | outline <colour> <width> (inside the edge) |\n"
			"  atop (only on what is drawn) | erase (cuts the shape away).\n"
			"Colours are #rgb, #rrggbb, #rrggbbaa or @name; a number may be an expression in braces,\n"
			"{($w - 4) / 2}. The random commands give the same picture for the same seed.\n"
			"Example:\n"
			"  sprite crate 32 32\n"
			"      rect 0 0 32 32 radius 3 fill #a0522d outline #5a2d0c 2\n"
			"      grain 7 12 1 #7a3e1d\n";
	return text;
}

bool evaluateExpression(const std::string& text, double& value)
{
	// A template argument that is itself an expression arrives in braces: they group like
	// parentheses.
	std::string grouped = text;
	for (char& c : grouped)
	{
		if (c == '{')
			c = '(';
		else if (c == '}')
			c = ')';
	}
	// The parser refers to this copy, which has to stay unchanged until parse returns.
	ExpressionParser parser(grouped);
	return parser.parse(value);
}

ArtDescription::ArtDescription(const std::vector<DescriptionLine>& lines, const std::string& file) : m_file(file)
{
	std::vector<DescriptionLine> topLevel;
	for (size_t i = 0; i < lines.size(); ++i)
	{
		const DescriptionLine& line = lines[i];
		// The loop below stops at the "end" of its own template, so one that is met here has no
		// template.
		if (line.keyword() == "end")
			failAt(line, "end without template");
		if (line.keyword() != "template")
		{
			topLevel.push_back(line);
			continue;
		}
		if (line.tokens.size() < 2)
			failAt(line, "expected: template <name> [$param ...]");
		Template t;
		t.line = line;
		for (size_t p = 2; p < line.tokens.size(); ++p)
		{
			const std::string& parameter = line.tokens[p];
			if (parameter.size() < 2 || parameter[0] != '$')
				failAt(line, "a template parameter starts with $, not \"" + parameter + "\"");
			for (size_t c = 1; c < parameter.size(); ++c)
				if (!isIdentifierChar(parameter[c]))
					failAt(line, "a parameter name holds letters, digits and _ only: \"" + parameter + "\"");
			t.parameters.push_back(parameter);
		}
		// Checked before storing, as the assignment below would silently replace the first
		// template.
		if (m_templates.count(line.tokens[1]))
			failAt(line, "a second template named \"" + line.tokens[1] + "\"");
		// Moves the outer index through the body and leaves it on the "end" line, which the outer
		// loop then steps over. Reaching the end of the lines means that the "end" is missing.
		for (++i; i < lines.size() && lines[i].keyword() != "end"; ++i)
		{
			if (lines[i].keyword() == "template")
				failAt(lines[i], "a template inside a template");
			t.body.push_back(lines[i]);
		}
		if (i == lines.size())
			failAt(line, "the template has no end");
		m_templates[line.tokens[1]] = t;
	}
	for (const DescriptionLine& line : topLevel)
		expand(line, "", 0);
}

// Sorts one line: a colour goes into the table, a use is replaced by its template's lines through
// recursion, and the rest is stored for drawing. Unknown keywords are stored too and are reported
// only when drawn.
void ArtDescription::expand(const DescriptionLine& line, const std::string& usedFrom, int depth)
{
	const std::string& k = line.keyword();
	if (k == "color")
	{
		ArtLine art{line, usedFrom};
		if (line.tokens.size() != 3)
			failArt(art, "expected: color <name> <colour>");
		Colour c;
		if (!parseColour(line.tokens[2], c))
			failArt(art, "a colour is #rgb, #rrggbb or #rrggbbaa, not \"" + line.tokens[2] + "\"");
		// A template that holds a color line defines it at every use, so a second use fails here
		// unless the name contains a parameter.
		if (m_colours.count(line.tokens[1]))
			failArt(art, "a second colour named \"" + line.tokens[1] + "\"");
		m_colours[line.tokens[1]] = c;
		return;
	}
	if (k != "use")
	{
		m_lines.push_back(ArtLine{line, usedFrom});
		return;
	}

	const ArtLine art{line, usedFrom};
	if (line.tokens.size() < 2)
		failArt(art, "expected: use <template> [argument ...]");
	const auto found = m_templates.find(line.tokens[1]);
	if (found == m_templates.end())
		failArt(art, "unknown template \"" + line.tokens[1] + "\"");
	const Template& t = found->second;
	// The check above guarantees two tokens, so begin() + 2 is at most the end and the list may be
	// empty.
	const std::vector<std::string> arguments(line.tokens.begin() + 2, line.tokens.end());
	if (arguments.size() != t.parameters.size())
		failArt(art,
			"the template \"" + t.line.tokens[1] + "\" takes " + std::to_string(t.parameters.size()) +
				" arguments, not " + std::to_string(arguments.size()));
	// A top-level use has depth 0, so the sixteenth nested level still expands and a use found at
	// depth 16 is refused.
	if (depth >= MAX_TEMPLATE_DEPTH)
		failArt(art, "templates used within each other more than 16 deep");

	// The nearest use comes first, followed by those around it: " (used at a.art:9) (used at
	// a.art:20)".
	const std::string from = " (used at " + line.file + ":" + std::to_string(line.number) + ")" + usedFrom;
	for (const DescriptionLine& body : t.body)
	{
		// The copy keeps the file and line number of the template's body for messages. Tokens are
		// replaced one at a time, so an argument with blanks stays a single token.
		DescriptionLine expanded = body;
		for (std::string& token : expanded.tokens)
			token = substitute(token, t.parameters, arguments, body, from);
		expand(expanded, from, depth + 1);
	}
}

ArtDescription ArtDescription::read(const std::string& path) { return ArtDescription(readDescription(path), path); }

std::vector<ArtSprite> ArtDescription::draw() const
{
	std::vector<ArtSprite> sprites;
	std::unique_ptr<Canvas> canvas;
	// Stores the canvas in the last sprite of the list; before the first sprite there is no canvas
	// and nothing happens.
	auto finishSprite = [&]() {
		if (canvas)
			sprites.back().picture = canvas->toBitmap();
	};
	for (const ArtLine& line : m_lines)
	{
		if (line.line.keyword() != "sprite")
		{
			if (!canvas)
				failArt(line, "\"" + line.line.keyword() + "\" before the first sprite line");
			drawLine(*canvas, line, m_colours);
			continue;
		}
		// Has to come before the new sprite is appended, or the finished picture would go to the
		// new one.
		finishSprite();
		ArgumentReader args(line, m_colours);
		ArtSprite sprite;
		sprite.name = args.word("the sprite name");
		const int w = args.whole("the width", 1, MAX_SIDE), h = args.whole("the height", 1, MAX_SIDE);
		if (!args.atEnd())
		{
			if (args.word("pivot") != "pivot")
				failArt(line, "expected: sprite <name> <width> <height> [pivot ...]");
			if (args.nextIsNumber())
			{
				// Pivots are kept as text, ready for the sheet description, and limited to the
				// signed 16-bit range. An expression is stored as its result: "{16 / 2}" becomes
				// "8".
				sprite.pivot.push_back(std::to_string(args.whole("pivot x", -32768, 32767)));
				sprite.pivot.push_back(std::to_string(args.whole("pivot y", -32768, 32767)));
			}
			else
			{
				const std::string rule = args.word("the pivot");
				if (rule != "center" && rule != "bottom" && rule != "top-left")
					failArt(line, "unknown pivot \"" + rule + "\" (center, bottom, top-left or two numbers)");
				sprite.pivot.push_back(rule);
			}
			if (!args.atEnd())
				failArt(line, "unexpected \"" + args.peek() + "\" at the end of the line");
		}
		if (!isPlainRelativePath(sprite.name + ".png") || sprite.name.find('/') != std::string::npos)
			failArt(line, "a sprite name is used as a file name and cannot hold \"/\": \"" + sprite.name + "\"");
		// Two sprites of one name would be written to the same picture file.
		for (const ArtSprite& other : sprites)
			if (other.name == sprite.name)
				failArt(line, "a second sprite named \"" + sprite.name + "\"");
		sprites.push_back(sprite);
		canvas.reset(new Canvas(w, h));
	}
	// No further sprite line follows the last sprite, so its picture is taken here.
	finishSprite();
	if (sprites.empty())
		failAt(wholeFile(m_file), "the description draws no sprite");
	return sprites;
}

// Writes the sheet line without "from", which makes mopt-respack pack the pictures into the image.
// The picture names carry no folder, because the files lie beside the description.
std::string sheetDescription(
	const std::vector<ArtSprite>& sprites, const std::string& image, const std::string& madeFrom)
{
	std::string text = "# Made by mopt-artgen from " + madeFrom + "\nsheet " + quoteToken(image) + "\n";
	for (const ArtSprite& s : sprites)
	{
		text += "\tsprite " + quoteToken(s.name) + " " + quoteToken(s.name + ".png");
		// Without a pivot in the art file none is written, which leaves the default to the reader
		// of the sheet description.
		if (!s.pivot.empty())
		{
			text += " pivot";
			// Needs no quoting: draw stores only whole numbers or one of the three accepted words.
			for (const std::string& p : s.pivot)
				text += " " + p;
		}
		text += "\n";
	}
	return text;
}

} // tools
