/*
 * Checks how PropertyParser turns lines of "key=value" into sorted pairs and how the lookups read
 * them back as text, booleans and numbers. The helpers flatten a parsed set into one string or
 * catch the message of a failed parse, so that tables can compare whole results. Parsing is tested
 * first, then lookups by key, then the conversions, whose messages name the key and the set.
 */
#include "IoTestSupport.h"
#include <io/IOException.h>
#include <io/PropertyParser.h>

using io::PropertyParser;

namespace
{

/** The pairs as "key=value;" in key order. */
std::string pairs(const PropertyParser& p)
{
	std::string s;
	for (int i = 0; i < p.size(); ++i)
		s += iotest::str(p.pair(i).key) + "=" + iotest::str(p.pair(i).value) + ";";
	return s;
}

std::string parsed(const std::string& text)
{
	lang::String bytes;
	// Assigned with its length, so that NUL bytes inside the text reach the parser; a C string
	// would end at the first one.
	bytes.assign(text.data(), (unsigned)text.size());
	return pairs(PropertyParser(bytes, "set"));
}

std::string syntaxError(const char* text)
{
	return iotest::messageOf<io::IOException>([&] { PropertyParser p(text, "set"); });
}

} // namespace

TEST(PropertyParserTest, PairsAndComments)
{
	// Keys become lower case and values keep their case. The first "=" splits, so "a = b = c" has
	// the value "b = c". Two dashes start a comment even inside a word. An empty value takes up
	// the next line: "a =\nb = 2" is a single pair.
	const struct
	{
		const char* text;
		const char* pairs;
	} cases[] = {
		{"", ""},
		{" \n\t\r\n-- only a comment\n  --another", ""},
		{"speed=4", "speed=4;"},
		{"Speed = Fast", "speed=Fast;"},
		{"a = b = c", "a=b = c;"},
		{"a = x  \r\nb=2", "a=x;b=2;"},
		{"a = x -- note", "a=x;"},
		{"a = my--file", "a=my;"},
		{"= 5", "=5;"},
		{"a =", "a=;"},
		{"a =\nb = 2", "a=b = 2;"},
		{"a = 1 -- one\nb = 2", "a=1;b=2;"}, // a comment never joins two lines
		{"z=1\ny=2\nx=3", "x=3;y=2;z=1;"},
		{"TextureName = Tex.PNG", "texturename=Tex.PNG;"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(parsed(c.text), c.pairs) << c.text;
}

TEST(PropertyParserTest, NulEndsTheTextOutsideComments)
{
	// The lengths count the NUL inside the literal and the one that closes it: 8 + 1 and 13 + 1.
	// In the first text the NUL ends the parsing and "b" is lost; in the second it lies in a
	// comment, and the next line is still read.
	EXPECT_EQ(parsed(std::string("a=1\n\0b=2", 9)), "a=1;");
	EXPECT_EQ(parsed(std::string("a=1 --x\0y\nb=2", 14)), "a=1;b=2;");
}

TEST(PropertyParserTest, SyntaxErrorCountsTheLinesItShows)
{
	EXPECT_EQ(syntaxError("abc"), "Missing \"abc=<value>\" on line 1 of property set \"set\":\nabc");
	EXPECT_EQ(syntaxError("abc\n\n"), "Missing \"abc=<value>\" on line 3 of property set \"set\":\nabc\n\n");
	EXPECT_EQ(
		syntaxError("a=1 -- note\nKey 2"), "Missing \"key=<value>\" on line 2 of property set \"set\":\na=1 \nKey 2");
}

TEST(PropertyParserTest, DuplicateKeysFindTheFirstInTheText)
{
	// Well beyond 16 pairs, so sorting cannot preserve the order by chance.
	std::string text;
	// Five keys occur eight times each. Key "k3" gets 3, 8, 13 and so on, so the first value of a
	// key equals its own number.
	for (int i = 0; i < 40; ++i)
		text += "k" + std::to_string(i % 5) + " = " + std::to_string(i) + "\n";
	PropertyParser p(text.c_str(), "dups");
	// Duplicates are kept as pairs of their own; only the lookup picks the first.
	EXPECT_EQ(p.size(), 40);
	for (int k = 0; k < 5; ++k)
		EXPECT_STREQ(p.getString(("k" + std::to_string(k)).c_str()), std::to_string(k).c_str());
}

TEST(PropertyParserTest, LookupsAreExact)
{
	PropertyParser p("TextureName = a.png\nempty =\n", "set");
	// Keys were lowered while parsing, but the lookup does not lower its argument, so callers must
	// ask in lower case.
	EXPECT_TRUE(p.hasKey("texturename"));
	EXPECT_FALSE(p.hasKey("TextureName"));
	EXPECT_STREQ(p.getString("texturename"), "a.png");
	// An empty value and a missing key differ: the first gives an empty string, the second null.
	EXPECT_STREQ(p.getString("empty"), "");
	EXPECT_EQ(p.getString("missing"), nullptr);

	lang::Array<char> out;
	// A failed get leaves the array as it was. A successful one replaces the content: "a.png" and
	// its closing NUL make 6, and the 'z' is gone.
	out.add('z');
	EXPECT_FALSE(p.get("missing", out));
	EXPECT_EQ(out.size(), 1);
	EXPECT_TRUE(p.get("texturename", out));
	EXPECT_EQ(out.size(), 6);
	EXPECT_STREQ(&out[0], "a.png");
}

TEST(PropertyParserTest, Booleans)
{
	// Words are compared whole and without regard to case. A word outside the accepted ones, like
	// "off", throws and does not count as false, and "true x" is not accepted for its beginning.
	PropertyParser p("a=TRUE\nb=Yes\nc=Enabled\nd=1\ne=NO\nf=false\ng=disabled\nh=0\ni=off\nj= true x\n", "flags");
	for (const char* key : {"a", "b", "c", "d"})
		EXPECT_TRUE(p.getBoolean(key)) << key;
	for (const char* key : {"e", "f", "g", "h"})
		EXPECT_FALSE(p.getBoolean(key)) << key;
	EXPECT_EQ(
		iotest::messageOf<io::IOException>([&] { p.getBoolean("i"); }), "Failed to parse boolean i from \"flags\"");
	EXPECT_EQ(
		iotest::messageOf<io::IOException>([&] { p.getBoolean("j"); }), "Failed to parse boolean j from \"flags\"");
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { p.getBoolean("z"); }),
		"Failed to parse boolean, no key z in \"flags\"");
}

TEST(PropertyParserTest, Numbers)
{
	PropertyParser p(
		"three=3.0\nneg=-12\nexp=1e3\nhalf=2.5\nbig=1e10\nword=fast\ndot=.x\ntail=12abc\nlead=.5\nempty=", "nums");
	// Integers may be written as decimals or with an exponent, provided that the value is whole.
	EXPECT_EQ(p.getInt("three"), 3);
	EXPECT_EQ(p.getInt("neg"), -12);
	EXPECT_EQ(p.getInt("exp"), 1000);
	EXPECT_EQ(p.getFloat("half"), 2.5f);
	EXPECT_EQ(p.getFloat("lead"), 0.5f);
	EXPECT_EQ(p.getFloat("exp"), 1000.0f);

	// Text that is not wholly a number gets one message, and a number that does not fit an int
	// gets the other. 1e10 is whole but too large for a 32-bit int, so it is reported like 2.5.
	const char* notInteger = "Failed to parse integer {k} from \"nums\" (number is not integer)";
	const char* badInteger = "Failed to parse integer {k} from \"nums\"";
	const char* badNumber = "Failed to parse number {k} from \"nums\"";
	const struct
	{
		const char* key;
		bool asInt;
		const char* message;
	} failures[] = {
		{"half", true, notInteger},
		{"big", true, notInteger},
		{"empty", true, badInteger},
		{"word", true, badInteger},
		{"dot", true, badInteger},
		{"tail", true, badInteger},
		{"empty", false, badNumber},
		{"word", false, badNumber},
		{"dot", false, badNumber},
		{"tail", false, badNumber},
		{"none", true, "Failed to parse number, no key {k} in \"nums\""},
		{"none", false, "Failed to parse number, no key {k} in \"nums\""},
	};
	for (const auto& f : failures)
	{
		std::string expected = f.message;
		// The placeholder is three characters long and must occur in every message of the table,
		// because replace throws if find gives no position.
		expected.replace(expected.find("{k}"), 3, f.key);
		const std::string got = iotest::messageOf<io::IOException>([&] {
			if (f.asInt)
				p.getInt(f.key);
			else
				p.getFloat(f.key);
		});
		EXPECT_EQ(got, expected) << f.key << (f.asInt ? " as int" : " as float");
	}
}
