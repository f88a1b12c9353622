// The tokens of description lines, shared by every description the tools read.
#include "ToolTestSupport.h"
#include <tools/Description.h>

namespace
{

// Feeds short texts to parseDescription and compares the tokens, line numbers and indents it
// returns, or the message it throws. Each DescriptionLine carries its number in the source text,
// which is what lets later stages name the line of a mistake. The number parsers are checked apart
// from it: they return false for text they cannot take whole.
typedef std::vector<std::string> Tokens;

TEST(DescriptionTest, LinesSplitIntoTokens)
{
	struct Case
	{
		const char* text;
		Tokens tokens;
	};
	// Quotes are removed and escapes resolved, but braces stay in the token so that a later stage
	// can recognise an expression. A # within a line starts a comment only where a blank follows;
	// #ffcc00 is a token.
	const Case cases[] = {
		{"sheet a.png", {"sheet", "a.png"}},
		{"\t  rect\t0 0  4 4   ", {"rect", "0", "0", "4", "4"}},
		{"text ID \"two words\" \"\"", {"text", "ID", "two words", ""}},
		{"text ID \"say \\\"hi\\\" \\\\ now\\n\\t\"", {"text", "ID", "say \"hi\" \\ now\n\t"}},
		{"fill #ffcc00 outline #000 2 # a comment", {"fill", "#ffcc00", "outline", "#000", "2"}},
		{"text ID \"# not a comment\"", {"text", "ID", "# not a comment"}},
		{"rect {$w - 4} { 2 * (3 + 1) } 1", {"rect", "{$w - 4}", "{ 2 * (3 + 1) }", "1"}},
	};
	for (const Case& c : cases)
	{
		const std::vector<tools::DescriptionLine> lines = tools::parseDescription(c.text, "d.txt");
		// Stops the test here on a wrong count, since lines[0] is read next.
		ASSERT_EQ(1u, lines.size()) << c.text;
		EXPECT_EQ(c.tokens, lines[0].tokens) << c.text;
	}
}

TEST(DescriptionTest, BlankAndCommentLinesAreLeftOutButCounted)
{
	const std::vector<tools::DescriptionLine> lines =
		tools::parseDescription("# head\n\n  \nsheet a\r\n#ffffff is a comment here\n\tsprite b c\n", "d.txt");
	// "sheet a" is the fourth line after the comment and two blank ones, and its carriage return
	// does not end up in the token. A # at the start of a line makes a comment even without a
	// blank after it.
	ASSERT_EQ(2u, lines.size());
	EXPECT_EQ(4, lines[0].number);
	EXPECT_EQ((Tokens{"sheet", "a"}), lines[0].tokens);
	EXPECT_EQ(6, lines[1].number);
	EXPECT_EQ(1, lines[1].indent);
}

TEST(DescriptionTest, MalformedTokensNameTheLine)
{
	struct Case
	{
		const char* text;
		const char* message;
	};
	const Case cases[] = {
		{"a\nb \"open\n", "d.txt:2: the quoted text has no closing quote"},
		{"b \"x\\q\"\n", "d.txt:1: unknown escape \\q in quoted text"},
		{"b \"x\"y\n", "d.txt:1: a quoted text must be followed by a blank"},
		{"b x\"y\"\n", "d.txt:1: a quote inside a word; quote the whole token"},
		{"\n\nb {1 + 2\n", "d.txt:3: the { has no closing }"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf([&] { tools::parseDescription(c.text, "d.txt"); })) << c.text;
}

TEST(DescriptionTest, NumbersAreDecimalAndFinite)
{
	long long i = 0;
	double d = 0;
	EXPECT_TRUE(tools::parseInteger("-12", i));
	EXPECT_EQ(-12, i);
	EXPECT_FALSE(tools::parseInteger("12x", i));
	// About 1e20, beyond the largest long long of roughly 9.2e18.
	EXPECT_FALSE(tools::parseInteger("99999999999999999999", i));
	EXPECT_TRUE(tools::parseNumber("2.5e1", d));
	EXPECT_EQ(25.0, d);
	// The C library's strtod would accept the first three, and 1e999 overflows to infinity, so the
	// parser has to be stricter than that.
	for (const char* bad : {"inf", "nan", "0x10", "1e999", "", "1.5."})
		EXPECT_FALSE(tools::parseNumber(bad, d)) << bad;
}

} // namespace
