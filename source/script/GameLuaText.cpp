// The game table's text clipping: "clipText" breaks a text into lines for the scripts to draw.
#include <script/GameLua.h>
#include <drawing/TextClipper.h>
#include <game/Resources.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cstdint>
#include <vector>

namespace
{

/**
 * Widths of pieces of one text, already converted to UTF-16 units, in the registry's current
 * font. Each unit is measured once, the first time a width is asked: a font's widths add up (a
 * piece measures its first part, plus the tracking, plus the rest), so every piece's width then
 * comes from the running sums of the units' widths in constant time, as the font would measure it.
 */
class FontMeasure : public TextClipper::Measure
{
public:
	FontMeasure(const game::Resources* resources, const uint16_t* units, int count) :
		m_resources(resources), m_units(reinterpret_cast<const unsigned short*>(units)), m_count(count)
	{
	}

	int width(int start, int count) const override
	{
		if (m_sums.empty())
			measureUnits();
		// The units' widths with the tracking after each, less the tracking after the last.
		return int(m_sums[size_t(start + count)] - m_sums[size_t(start)] - m_tracking);
	}

private:
	const game::Resources* m_resources;
	const unsigned short* m_units;
	int m_count;
	mutable int m_tracking = 0;
	/** m_sums[i]: the widths of units 0 to i - 1, each with the tracking after it. */
	mutable std::vector<long long> m_sums;

	void measureUnits() const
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
};

} // namespace

void GameLua::clipText(lang::String setKey, lang::String textId, float maxWidth)
{
	const lang::String text = m_resources != nullptr ? m_resources->getString(setKey, textId) : textId;
	std::vector<uint16_t> units(size_t(text.length()) + 1);
	const int count = text.getUTF16(units.data(), int(units.size()));

	// Measuring may fail (no font): the lines are complete before "clippedText" changes.
	lang::Array<TextClipper::Line> lines;
	const int widest =
		TextClipper::clip(units.data(), count, maxWidth, FontMeasure(m_resources, units.data(), count), lines);

	lua::LuaTable table(state());
	std::vector<uint16_t> piece;
	for (int i = 0; i < lines.size(); ++i)
	{
		piece.assign(units.begin() + lines[i].start, units.begin() + lines[i].end);
		piece.push_back(0);
		table.setString(i + 1, lang::String::fromUTF16(piece.data()));
	}
	m_clippedText.setNumber("widestLine", float(widest));
	m_clippedText.setTable("lines", table);
}
