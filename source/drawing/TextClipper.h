#ifndef TEXTCLIPPER_H
#define TEXTCLIPPER_H

#include <lang/Array.h>
#include <cstdint>
#include <vector>

namespace game
{
class Resources;
}

/**
 * Breaks a text, given as UTF-16 units, into lines narrower than a width. Lines break after a
 * word that is followed by a space, a zero-width space, a hyphen (which stays on its line) or a
 * newline (which always ends a line); spaces at a break are dropped, a word wider than the width
 * is cut between units. Every call ends: each line moves on by at least one unit, even when no
 * unit fits.
 */
class TextClipper
{
public:
	/** The width of count units from start, as the font measures them. */
	class Measure
	{
	public:
		virtual ~Measure() {}
		virtual int width(int start, int count) const = 0;
	};

	/**
	 * Widths of pieces of one text, already converted to UTF-16 units, in the registry's current
	 * font. Each unit is measured once, the first time a width is asked: a font's widths add up (a
	 * piece measures its first part, plus the tracking, plus the rest), so every piece's width then
	 * comes from the running sums of the units' widths in constant time, as the font would measure
	 * it. Without a registry, measuring throws "No font is set while trying to get string width".
	 */
	class ResourceMeasure : public Measure
	{
	public:
		/** The units are kept by pointer: they must outlive the measure. */
		ResourceMeasure(const game::Resources* resources, const uint16_t* units, int count);

		int width(int start, int count) const override;

	private:
		const game::Resources* m_resources;
		const unsigned short* m_units;
		int m_count;
		mutable int m_tracking = 0;
		/** m_sums[i]: the widths of units 0 to i - 1, each with the tracking after it. */
		mutable std::vector<long long> m_sums;

		void measureUnits() const;
	};

	/** One line: units start to end (exclusive) and its measured width. */
	struct Line
	{
		int start = 0;
		int end = 0;
		int width = 0;
	};

	/**
	 * Replaces lines with the lines of units[0..count) that fit maxWidth (a line fits when its
	 * width is strictly below it) and answers the widest line's width (0 for an empty text).
	 * Errors of the measure propagate; lines is then unspecified.
	 */
	static int clip(const uint16_t* units, int count, float maxWidth, const Measure& measure, lang::Array<Line>& lines);
};

#endif
