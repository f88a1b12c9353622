#include <drawing/TextClipper.h>
#include <game/Resources.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace
{

const uint16_t NEWLINE = 0x000A;
const uint16_t SPACE = 0x0020;
const uint16_t HYPHEN = 0x002D;
const uint16_t ZERO_WIDTH_SPACE = 0x200B;

bool isBreak(uint16_t unit) { return unit == NEWLINE || unit == SPACE || unit == HYPHEN || unit == ZERO_WIDTH_SPACE; }

bool isDroppedAtBreak(uint16_t unit) { return unit == SPACE || unit == ZERO_WIDTH_SPACE; }

bool isHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }

bool isLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

/**
 * Finds the first break at or after a position. The last break found also answers every later
 * position up to it, and the clipper asks for positions that only move forward (a word cut
 * over several lines asks again from each cut), so the text is scanned about once.
 */
class BreakFinder
{
public:
	BreakFinder(const uint16_t* units, int n) : m_units(units), m_n(n), m_from(0), m_break(-1) {}

	int firstAtOrAfter(int pos)
	{
		if (pos < m_from || pos > m_break)
		{
			m_from = pos;
			m_break = pos;
			while (m_break < m_n && !isBreak(m_units[m_break]))
				++m_break;
		}
		return m_break;
	}

private:
	const uint16_t* m_units;
	int m_n;
	int m_from; // no break lies from m_from up to m_break
	int m_break;
};

} // namespace

int TextClipper::clip(const uint16_t* units, int n, float maxWidth, const Measure& measure, lang::Array<Line>& lines)
{
	lines.resize(0);
	BreakFinder breaks(units, n);
	int widest = 0;
	int start = 0;
	while (start < n)
	{
		int pos = start;
		bool wordTaken = false;
		int end = n;
		int next = n;
		for (;;)
		{
			// The next word runs to the first break at or after pos; a hyphen stays with it.
			int breakPos = breaks.firstAtOrAfter(pos);
			if (breakPos < n && units[breakPos] == HYPHEN)
				++breakPos;

			if (!(float(measure.width(start, breakPos - start)) < maxWidth))
			{
				if (wordTaken)
				{
					// The line ends after the last word that fitted; the next starts at this word.
					next = pos;
				}
				else
				{
					// The first word alone is too wide: cut it after the last unit that fits.
					int k = start;
					while (k + 1 < breakPos && float(measure.width(start, k + 1 - start)) < maxWidth)
						++k;
					// Not even one unit fits: take one anyway (a surrogate pair whole), so the
					// text moves on. A newline needs nothing: it is consumed below.
					if (k == start && units[start] != NEWLINE)
					{
						k = start + 1;
						if (k < n && isHighSurrogate(units[start]) && isLowSurrogate(units[k]))
							++k;
					}
					end = next = k;
				}
				break;
			}

			end = breakPos;
			if (breakPos == n || units[breakPos] == NEWLINE)
			{
				next = breakPos;
				break;
			}
			next = breakPos;
			while (next < n && isDroppedAtBreak(units[next]))
				++next;
			if (next == n)
				break;
			pos = next;
			wordTaken = true;
		}

		Line line;
		line.start = start;
		line.end = end;
		line.width = measure.width(start, end - start);
		if (line.width > widest)
			widest = line.width;
		lines.add(line);

		if (next < n && units[next] == NEWLINE)
			++next;
		start = next;
	}
	return widest;
}

TextClipper::ResourceMeasure::ResourceMeasure(const game::Resources* resources, const uint16_t* units, int count) :
	m_resources(resources), m_units(reinterpret_cast<const unsigned short*>(units)), m_count(count)
{
}

int TextClipper::ResourceMeasure::width(int start, int count) const
{
	if (m_sums.empty())
		measureUnits();
	// The units' widths with the tracking after each, less the tracking after the last.
	return int(m_sums[size_t(start + count)] - m_sums[size_t(start)] - m_tracking);
}

void TextClipper::ResourceMeasure::measureUnits() const
{
	if (m_resources == nullptr)
		lang::throwError(lang::Exception(lang::Format("No font is set while trying to get string width")));
	std::vector<long long> sums(size_t(m_count) + 1, 0);
	for (int i = 0; i < m_count; ++i)
		sums[size_t(i) + 1] = m_resources->getStringWidth(m_units, i, 1);
	m_tracking = m_resources->getFontTracking();
	for (int i = 0; i < m_count; ++i)
		sums[size_t(i) + 1] += sums[size_t(i)] + m_tracking;
	m_sums.swap(sums);
}
