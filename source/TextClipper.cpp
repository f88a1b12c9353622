#include "TextClipper.h"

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

} // namespace

int TextClipper::clip(const uint16_t* units, int n, float maxWidth, const Measure& measure, lang::Array<Line>& lines)
{
	lines.resize(0);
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
			int breakPos = pos;
			while (breakPos < n && !isBreak(units[breakPos]))
				++breakPos;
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
