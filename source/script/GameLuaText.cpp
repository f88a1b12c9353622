// The game table's text clipping: "clipText" breaks a text into lines for the scripts to draw.
#include <script/GameLua.h>
#include <drawing/TextClipper.h>
#include <game/Resources.h>
#include <cstdint>
#include <vector>

void GameLua::clipText(lang::String setKey, lang::String textId, float maxWidth)
{
	const lang::String text = m_resources != nullptr ? m_resources->getString(setKey, textId) : textId;
	std::vector<uint16_t> units(size_t(text.length()) + 1);
	const int count = text.getUTF16(units.data(), int(units.size()));

	// Measuring may fail (no font): the lines are complete before "clippedText" changes.
	lang::Array<TextClipper::Line> lines;
	const int widest = TextClipper::clip(
		units.data(), count, maxWidth, TextClipper::ResourceMeasure(m_resources, units.data(), count), lines);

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
