/*
 * Tests lang::Format, which stores a pattern with its arguments and expands the placeholders when
 * format() is called. The helpers turn the result, or the message of a FormatException, into a
 * std::string to compare. Two ways of expanding are covered: one returns a whole String, the other
 * fills a caller's buffer, cuts the text to fit and reports a size.
 */
#include <lang/Format.h>
#include <lang/FormatException.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

using lang::Format;
using lang::Formattable;
using lang::String;

namespace
{

std::string text(const Format& f)
{
	const String s = f.format();
	return std::string(s.c_str(), static_cast<size_t>(s.length()));
}

// The fixed text "no exception" marks a pattern that expanded normally, so a missing error shows
// up as a plain mismatch.
std::string formatError(const Format& f)
{
	try
	{
		f.format();
	}
	catch (const lang::FormatException& e)
	{
		return e.getMessage().format().c_str();
	}
	return "no exception";
}

} // namespace

TEST(FormatTest, InsertsArguments)
{
	EXPECT_EQ(
		"Failed to read 16 bytes from data/a.png", text(Format("Failed to read {1} bytes from {0}", "data/a.png", 16)));
	EXPECT_EQ("WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x55",
		text(Format("WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x{0,x}", 85)));
	EXPECT_EQ("a b c d", text(Format("{0} {1} {2} {3}", "a", String("b"), "c", "d")));
	EXPECT_EQ("plain", text(Format("plain")));
	EXPECT_EQ("", text(Format()));
	// Without a number format a double gets six significant digits, so 1048576 comes out as
	// 1.04858e+06.
	EXPECT_EQ("1.04858e+06 42 -3", text(Format("{0} {1} {2}", 1048576.0, 42, -3)));
}

TEST(FormatTest, NumberFormats)
{
	// Integer formats cut the fraction off (-7.9 gives -7) and clamp to 32 bits, and hexadecimal
	// shows -1 as ffffffff. Patterns of # and 0 round instead: 2.6 gives 3. An empty or unknown
	// format falls back to the default output.
	const struct
	{
		const char* pattern;
		double value;
		const char* expected;
	} cases[] = {
		{"{0,x}", 255, "ff"},
		{"{0,X}", 255, "FF"},
		{"{0x}", 255, "ff"}, // the format may follow the index directly
		{"{0,d}", -7.9, "-7"},
		{"{0,i}", 3e10, "2147483647"}, // clamped to 32 bits
		{"{0,d}", -3e10, "-2147483648"},
		{"{0,x}", -1, "ffffffff"},
		{"{0,#.00}", 2.5, "2.50"},
		{"{0,000}", 7, "007"},
		{"{0,0.0}", 3.14159, "3.1"},
		{"{0,#}", 2.6, "3"},
		{"{0,}", 0.5, "0.5"},
		{"{0,abc}", 0.5, "0.5"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, text(Format(c.pattern, c.value))) << c.pattern;
	// Only one digit is the index: "{10}" is argument 1 with the number format "0".
	EXPECT_EQ("8", text(Format("{10}", 1, 7.6)));
}

TEST(FormatTest, LongNumberFormatsComeOutWhole)
{
	const std::string digits(60, '0');
	const std::string s = text(Format(String(("{0,#." + digits + "}").c_str()), 1.0));
	EXPECT_EQ("1." + digits, s);
	// 1e308 written out has 309 digits, far more than a small fixed number buffer would hold.
	EXPECT_EQ(309u, text(Format("{0,#}", 1e308)).size());
	char buf[8];
	// The full text is "1." and 60 zeros, 62 characters, and the terminator makes 63. The buffer
	// of 8 receives 7 characters and its terminator.
	EXPECT_EQ(63, Format(String(("{0,#." + digits + "}").c_str()), 1.0).format(buf, sizeof(buf)));
	EXPECT_STREQ("1.00000", buf);
}

TEST(FormatTest, TextIgnoresNumberFormat) { EXPECT_EQ("name", text(Format("{0,x}", "name"))); }

TEST(FormatTest, BackslashAndBraceEdges)
{
	// A backslash makes the next character literal and disappears itself, also at the very end. A
	// brace that opens nothing, because the pattern ends there, and a lone closing brace are kept
	// as text.
	const struct
	{
		const char* pattern;
		const char* expected;
	} cases[] = {
		{"\\{0}", "{0}"},
		{"a\\\\b", "a\\b"},
		{"end\\", "end"},
		{"last{", "last{"},
		{"\\x", "x"},
		{"}", "}"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, text(Format(c.pattern, 1))) << c.pattern;
}

TEST(FormatTest, MalformedPatternsRaise)
{
	// Positions count from 0: in "ab{2}" the digit is at 3, and with two arguments only indexes 0
	// and 1 are valid.
	const struct
	{
		const char* pattern;
		const char* message;
	} cases[] = {
		{"ab{2}", "Failed to format \"ab{2}\", invalid argument index at 3"},
		{"x{}", "Failed to format \"x{}\", argument index not found at 2"},
		{"{a}", "Failed to format \"{a}\", digit expected at 1"},
		{"abc{0 ", "Failed to format \"abc{0 \", '}' not found after 4"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.message, formatError(Format(c.pattern, 1, 2))) << c.pattern;
}

TEST(FormatTest, ExpandIntoBuffer)
{
	char buf[16];
	memset(buf, 'z', sizeof(buf));
	// Plain text stops being counted once the buffer is full, so this returns 5 + 1 and not the 11
	// bytes needed. A result above the buffer size means the text was cut; it is not always the
	// size to allocate.
	EXPECT_EQ(6, Format("0123456789").format(buf, 5));
	EXPECT_STREQ("0123", buf);

	memset(buf, 'z', sizeof(buf));
	// With size 0 not even a terminator may be written, so the first byte keeps its 'z'.
	EXPECT_EQ(1, Format("abc").format(buf, 0));
	EXPECT_EQ('z', buf[0]);
	EXPECT_EQ(1, Format("").format(buf, 8));
	EXPECT_STREQ("", buf);

	// An argument counts with its full length even when cut.
	EXPECT_EQ(15, Format("ab{0}", "0123456789xy").format(buf, 6));
	EXPECT_STREQ("ab012", buf);
	EXPECT_EQ(12, Format("{0}", 12345678).format(buf, 16));
	EXPECT_STREQ("1.23457e+07", buf);
}

TEST(FormatTest, LongMessagesComeOutWhole)
{
	// With its terminator, a text of 511 characters takes exactly 512 bytes; the other lengths lie
	// just around that and well beyond.
	for (int length : {510, 511, 512, 600, 5000})
	{
		const std::string plain(static_cast<size_t>(length), 'm');
		EXPECT_EQ(plain, text(Format(plain.c_str()))) << length;
	}
	const std::string big(3000, 'q');
	EXPECT_EQ("<" + big + "|" + big + ">", text(Format("<{0}|{1}>", big.c_str(), String(big.c_str()))));
	// A malformed placeholder beyond the local buffer still raises.
	const std::string tail = std::string(600, 'm') + "{9}";
	EXPECT_NE("no exception", formatError(Format(tail.c_str())));
}

TEST(FormatTest, CopiesAreDeep)
{
	Format a("{0}-{1}", "left", 2);
	Format b(a);
	// Replacing a would spoil b if the two shared their pattern or arguments.
	a = Format("other");
	EXPECT_EQ("left-2", text(b));
	EXPECT_EQ(2, b.argumentCount());
	// Asking for an argument past the count yields an empty one of KIND_NONE, not an error.
	EXPECT_EQ(Formattable::KIND_NONE, b.argument(5).kind());
}
