/*
 * Checks how text tokens change an anchor's two codes. A known token sets the code of its own axis
 * and leaves the other, so two calls in either order build a full anchor. Null and empty tokens
 * are accepted without effect, while an unknown one throws.
 */
#include <game/Anchor.h>
#include <lang/Exception.h>
#include <gtest/gtest.h>

namespace
{

TEST(AnchorTest, EachTokenSetsItsFieldAndKeepsTheOther)
{
	struct Case
	{
		const char* token;
		int vertical;
		int horizontal;
	};
	// Starting from vertical 7, horizontal 9, so a kept field shows.
	const Case cases[] = {
		{"TOP", 0, 9},
		{"VCENTER", 1, 9},
		{"BOTTOM", 2, 9},
		{"BASELINE", 3, 9},
		{"VPIVOT", 4, 9},
		{"LEFT", 7, 0},
		{"HCENTER", 7, 1},
		{"RIGHT", 7, 2},
		{"HPIVOT", 7, 3},
	};
	for (const Case& c : cases)
	{
		game::Anchor a(7, 9);
		a.fromString(c.token);
		EXPECT_EQ(c.vertical, a.vertical()) << c.token;
		EXPECT_EQ(c.horizontal, a.horizontal()) << c.token;
	}
}

TEST(AnchorTest, TwoTokensSetBothFieldsInEitherOrder)
{
	game::Anchor a;
	a.fromString("RIGHT");
	a.fromString("BOTTOM");
	game::Anchor b;
	b.fromString("BOTTOM");
	b.fromString("RIGHT");
	EXPECT_EQ(game::Anchor(2, 2), a);
	EXPECT_EQ(game::Anchor(2, 2), b);
}

TEST(AnchorTest, NullOrEmptyTokenChangesNothing)
{
	game::Anchor a(3, 1);
	a.fromString(nullptr);
	a.fromString("");
	EXPECT_EQ(game::Anchor(3, 1), a);
}

TEST(AnchorTest, UnknownTokenThrowsAndKeepsTheAnchor)
{
	// Matching is exact: lower case, a bare CENTER without its axis letter and a trailing space
	// are each refused, with the token quoted unaltered in the message.
	for (const char* token : {"top", "CENTER", "TOP "})
	{
		game::Anchor a(1, 2);
		try
		{
			a.fromString(token);
			FAIL() << token;
		}
		catch (const lang::Exception& e)
		{
			EXPECT_EQ(std::string("Invalid anchor: ") + token, e.getMessage().format().c_str());
		}
		EXPECT_EQ(game::Anchor(1, 2), a);
	}
}

} // namespace
