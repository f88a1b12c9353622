/*
 * Splits strings by a table of separators, checks the pieces in order and checks that the source
 * keeps its text. A second test splits a temporary string into two thirty-byte pieces.
 */
#include <lang/Array.h>
#include <lang/String.h>
#include <gtest/gtest.h>
#include <vector>

using lang::String;

TEST(StringSplitTest, PiecesBetweenSeparators)
{
	struct Case
	{
		const char* source;
		const char* separator;
		std::vector<const char*> pieces;
	};
	// Separators match from the left without overlap: "xxx" cut at "xx" leaves an empty piece and
	// "x". An empty separator cuts nothing.
	const Case cases[] = {
		{"a,b,", ",", {"a", "b", ""}},
		{",", ",", {"", ""}},
		{"", ",", {""}},
		{"abc", ",", {"abc"}},
		{"abc", "", {"abc"}},
		{"xxx", "xx", {"", "x"}},
		{"a-b--c", "--", {"a-b", "c"}},
		{"version=1.2&url=http://x", "&", {"version=1.2", "url=http://x"}},
		{",,a", ",", {"", "", "a"}},
	};
	for (const Case& c : cases)
	{
		String source(c.source);
		lang::Array<String> pieces = source.split(c.separator);
		// The sizes must agree first, because the loop indexes c.pieces up to the count that split
		// returned.
		ASSERT_EQ(static_cast<int>(c.pieces.size()), pieces.size()) << c.source;
		for (int i = 0; i < pieces.size(); ++i)
			EXPECT_EQ(String(c.pieces[i]), pieces[i]) << c.source << " piece " << i;
		EXPECT_EQ(String(c.source), source);
	}
}

TEST(StringSplitTest, LongPiecesAreCopiedWhole)
{
	String longText("0123456789abcdefghij0123456789");
	lang::Array<String> pieces = (longText + "|" + longText).split("|");
	ASSERT_EQ(2, pieces.size());
	EXPECT_EQ(longText, pieces[0]);
	EXPECT_EQ(longText, pieces[1]);
}
