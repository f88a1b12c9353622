// The game table's text clipping: "clipText" breaks a text into lines for the scripts to draw.
#include "GameLua.h"
#include "TextClipper.h"
#include <game/Resources.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cstdint>
#include <vector>

namespace
{

/** Widths of pieces of one text in the registry's current font. */
class FontMeasure : public TextClipper::Measure
{
public:
	FontMeasure(const game::Resources* resources, const lang::String& text) : m_resources(resources), m_text(text) {}

	int width(int start, int count) const override
	{
		if (m_resources == nullptr)
			lang::throwError(lang::Exception(lang::Format("No font is set while trying to get string width")));
		return m_resources->getStringWidth(m_text, start, count);
	}

private:
	const game::Resources* m_resources;
	const lang::String& m_text;
};

} // namespace

void GameLua::clipText(lang::String setKey, lang::String textId, float maxWidth)
{
	const lang::String text = m_resources != nullptr ? m_resources->getString(setKey, textId) : textId;
	std::vector<uint16_t> units(size_t(text.length()) + 1);
	const int count = text.getUTF16(units.data(), int(units.size()));

	// Measuring may fail (no font): the lines are complete before "clippedText" changes.
	lang::Array<TextClipper::Line> lines;
	const int widest = TextClipper::clip(units.data(), count, maxWidth, FontMeasure(m_resources, text), lines);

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
