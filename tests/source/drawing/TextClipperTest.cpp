// Text clipping as a table of cases over a font of fixed widths, and "clipText" through the game
// table: its lines and widest line, the empty text, the missing font that leaves the old result,
// and long texts in a bitmap font, whose lines stay those of measuring every piece on the whole text.
#include "GameTestSupport.h"
#include <drawing/TextClipper.h>
#include <game/Resources.h>
#include <support/ProportionalFont.h>
#include <cmath>
#include <cstdint>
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

namespace
{

/**
 * "clipText" with a font of glyphs 2 to 10 pixels wide for the letters a to z, a space of 3 and a
 * hyphen of 4, tracking 1; "Q", the zero-width space and characters beyond the basic plane have
 * no glyph.
 */
class ClipLongTextTest : public gametest::GameTest
{
protected:
	lang::Ptr<game::Resources> resources;

	void SetUp() override
	{
		GameTest::SetUp();
		const std::string font = fixture::writeProportionalFont(scratch.path());
		resources = new game::Resources(&context);
		resources->createBitmapFont(font.c_str(), false);
		resources->useFont("font");
		game = new GameLua(app.get(), app->state, resources, &lua, &context);
	}

	void TearDown() override
	{
		game = nullptr;
		resources = nullptr;
		GameTest::TearDown();
	}

	/** About n characters of words and breaks of every kind, the same for every run. */
	static std::string text(int n)
	{
		const char* const breaks[] = {" ", " ", " ", " ", "-", "\n", "  ", "\xE2\x80\x8B", "\n\n"};
		uint32_t seed = uint32_t(n);
		const auto next = [&seed](uint32_t m) {
			seed = seed * 1664525u + 1013904223u;
			return (seed >> 8) % m;
		};
		std::string s;
		while (int(s.size()) < n)
		{
			// Now and then a word longer than any line.
			const uint32_t length = next(40) == 0 ? 150 + next(150) : 1 + next(12);
			for (uint32_t i = 0; i < length; ++i)
			{
				const uint32_t pick = next(60);
				if (pick == 0)
					s += "Q";
				else if (pick == 1)
					s += "\xF0\x9F\x98\x80"; // two units, no glyph
				else
					s += char('a' + pick % 26);
			}
			s += breaks[next(9)];
		}
		return s;
	}

	/** The lines and widest line of "clipText" as one text: each line ends with "|". */
	std::string clippedByTheGame(const std::string& text, float maxWidth)
	{
		game->clipText("NO SET", text.c_str(), maxWidth);
		lua::LuaTable result = game->getTable("clippedText");
		lua::LuaTable lines = result.getTable("lines");
		std::string s = std::to_string(int(result.getNumber("widestLine"))) + ":";
		for (int i = 1; i <= lines.size(); ++i)
			s += std::string(lines.getString(i).c_str()) + "|";
		return s;
	}

	/** The same from the clipper with every width measured on the whole text, as the registry does. */
	std::string clippedMeasuringTheWholeText(const std::string& text, float maxWidth)
	{
		class WholeTextMeasure : public TextClipper::Measure
		{
		public:
			WholeTextMeasure(const game::Resources* r, const lang::String& t) : m_resources(r), m_text(t) {}
			int width(int start, int count) const override { return m_resources->getStringWidth(m_text, start, count); }

		private:
			const game::Resources* m_resources;
			lang::String m_text;
		};
		const lang::String whole(text.c_str());
		std::vector<uint16_t> units(text.size() + 1);
		const int n = whole.getUTF16(units.data(), int(units.size()));
		lang::Array<TextClipper::Line> lines;
		const int widest = TextClipper::clip(units.data(), n, maxWidth, WholeTextMeasure(resources, whole), lines);
		std::string s = std::to_string(widest) + ":";
		for (int i = 0; i < lines.size(); ++i)
		{
			std::vector<uint16_t> piece(units.begin() + lines[i].start, units.begin() + lines[i].end);
			piece.push_back(0);
			s += std::string(lang::String::fromUTF16(piece.data()).c_str()) + "|";
		}
		return s;
	}
};

/** FNV-1a of the bytes. */
uint32_t digest(const std::string& bytes)
{
	uint32_t h = 2166136261u;
	for (char c : bytes)
		h = (h ^ uint8_t(c)) * 16777619u;
	return h;
}

} // namespace

TEST_F(ClipLongTextTest, LongTextsClipAsWhenEveryWidthWasMeasuredOnTheWholeText)
{
	// The digests were taken from the clipper and measure of before (each width converting the
	// whole text again), so the lines stay byte for byte what they were.
	const struct
	{
		int length;
		float maxWidth;
		uint32_t digest;
	} cases[] = {
		{500, 0, 191963888u},
		{500, 12, 1482926665u},
		{500, 100, 2374124850u},
		{4000, 7, 559257769u},
		{4000, 61, 1340254585u},
		{4000, 250, 1618673189u},
		{4000, 1e6f, 186731819u},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.length << " characters in " << c.maxWidth);
		const std::string t = text(c.length);
		const std::string clipped = clippedByTheGame(t, c.maxWidth);
		EXPECT_EQ(clippedMeasuringTheWholeText(t, c.maxWidth), clipped);
		EXPECT_EQ(c.digest, digest(clipped)) << c.length << ", " << c.maxWidth;
	}
}
