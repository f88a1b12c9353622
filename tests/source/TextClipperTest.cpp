// Text clipping as a table of cases over a font of fixed widths, and "clipText" through the game
// table: its lines and widest line, the empty text, and the missing font that leaves the old result.
#include "GameTestSupport.h"
#include <TextClipper.h>
#include <cmath>
#include <limits>

namespace
{

/** Every unit 10 pixels wide, the zero-width space 0. */
class FixedWidths : public TextClipper::Measure
{
public:
	explicit FixedWidths(const std::u16string& text) : m_text(text) {}

	int width(int start, int count) const override
	{
		int w = 0;
		for (int i = start; i < start + count && i < int(m_text.size()); ++i)
			w += m_text[size_t(i)] == u'\u200B' ? 0 : 10;
		return w;
	}

private:
	std::u16string m_text;
};

std::vector<std::u16string> clipped(const std::u16string& text, float maxWidth, int* widest)
{
	lang::Array<TextClipper::Line> lines;
	*widest = TextClipper::clip(
		reinterpret_cast<const uint16_t*>(text.data()), int(text.size()), maxWidth, FixedWidths(text), lines);
	std::vector<std::u16string> out;
	for (int i = 0; i < lines.size(); ++i)
		out.push_back(text.substr(size_t(lines[i].start), size_t(lines[i].end - lines[i].start)));
	return out;
}

std::string narrow(const std::vector<std::u16string>& lines)
{
	std::string s;
	for (const std::u16string& line : lines)
	{
		s += "[";
		for (char16_t c : line)
			s += c == u'\u200B' ? '^' : char(c);
		s += "]";
	}
	return s;
}

const float NaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(TextClipperTest, LinesBreakAtSpacesHyphensAndNewlinesAndCutWordsTooWide)
{
	struct Case
	{
		const char16_t* text;
		float maxWidth;
		const char* lines;
		int widest;
	} const cases[] = {
		{u"ab cd", 60, "[ab cd]", 50}, // both words fit together
		{u"ab cd", 40, "[ab][cd]", 20}, // only the first fits: the space is dropped
		{u"ab cd", 50, "[ab][cd]", 20}, // a width equal to maxWidth does not fit
		{u"abc-defg", 50, "[abc-][defg]", 40}, // the hyphen stays at the end of its line
		{u"ab\n\ncd", 100, "[ab][][cd]", 20}, // two newlines give an empty line
		{u"ab  \ncd", 100, "[ab  ][cd]", 40}, // spaces before a newline stay
		{u"  ab", 100, "[  ab]", 40}, // spaces at the start stay
		{u"ab   ", 100, "[ab]", 20}, // trailing spaces go
		{u"ab\u200Bcd", 30, "[ab][cd]", 20}, // a zero-width space breaks and is dropped
		{u"abcdefg", 35, "[abc][def][g]", 30}, // a word too wide is cut after the last unit that fits
		{u"ab abcdefg", 35, "[ab][abc][def][g]", 30},
		{u"", 100, "", 0}, // an empty text: no lines
		// Nothing fits: every line still takes one unit, so the text always ends.
		{u"ab c", 0, "[a][b][ ][c]", 10},
		{u"ab c", -5, "[a][b][ ][c]", 10},
		{u"ab\n\nc", NaN, "[a][b][][c]", 10}, // the newline after b ends its line
		{u"ab", 5, "[a][b]", 10},
	};
	for (const Case& c : cases)
	{
		int widest = -1;
		EXPECT_EQ(c.lines, narrow(clipped(c.text, c.maxWidth, &widest))) << narrow({c.text}) << " in " << c.maxWidth;
		EXPECT_EQ(c.widest, widest) << narrow({c.text}) << " in " << c.maxWidth;
	}
}

TEST(TextClipperTest, ALineThatFitsNothingKeepsASurrogatePairWhole)
{
	// U+1F600 is two units; with nothing fitting, each line takes one character, never half of one.
	const std::u16string text = u"a\U0001F600b";
	ASSERT_EQ(4u, text.size());
	int widest = 0;
	const std::vector<std::u16string> lines = clipped(text, 0, &widest);
	ASSERT_EQ(3u, lines.size());
	EXPECT_EQ(u"a", lines[0]);
	EXPECT_EQ(u"\U0001F600", lines[1]);
	EXPECT_EQ(u"b", lines[2]);
}

namespace
{

class ClipTextTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
	}

	std::string linesOf()
	{
		lua::LuaTable lines = game->getTable("clippedText").getTable("lines");
		std::string s;
		for (int i = 1; i <= lines.size(); ++i)
			s += "[" + std::string(lines.getString(i).c_str()) + "]";
		return s;
	}
};

} // namespace

TEST_F(ClipTextTest, AnEmptyTextNeedsNoFontAndAMissingFontKeepsTheLastResult)
{
	// This game object has no registry, so no font: the empty text still clips to nothing.
	run("clipText('TEXTS', '', 100)");
	EXPECT_EQ("", linesOf());
	EXPECT_FLOAT_EQ(0.f, game->getTable("clippedText").getNumber("widestLine"));

	run("clippedText.widestLine = 7");
	try
	{
		run("clipText('TEXTS', 'HELLO WORLD', 100)");
		ADD_FAILURE() << "clipText measured without a font";
	}
	catch (const lang::Exception& e)
	{
		EXPECT_NE(std::string::npos,
			std::string(e.getMessage().format().c_str()).find("No font is set while trying to get string width"));
	}
	EXPECT_FLOAT_EQ(7.f, game->getTable("clippedText").getNumber("widestLine"));
	EXPECT_EQ("", linesOf());
}
