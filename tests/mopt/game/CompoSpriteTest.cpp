/*
 * Builds game::CompoSprite objects by hand from two sprites and checks their bounds, part order
 * and drawing against a recording image. The bounds are the union of the parts' rectangles around
 * the composite's origin, and an anchor is resolved against them to find where that origin goes.
 * Each part is then drawn relative to the origin at its own offset.
 */
#include "SpriteTestGraphics.h"

#include <game/CompoSprite.h>
#include <game/Sprite.h>
#include <game/SpriteSheet.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using fixture::DrawnQuad;
using fixture::RecordingImage;
using fixture::SpriteTestContext;
using game::Anchor;
using game::CompoSprite;
using game::Sprite;
using game::SpriteSheet;

namespace
{

/** A sheet over a recording image with the sprites the tests place. */
class CompoSpriteTest : public ::testing::Test
{
protected:
	SpriteTestContext context;
	lang::Ptr<SpriteSheet> sheet = new SpriteSheet(new RecordingImage(&context.quads, "sheet", 256, 128, 256, 128));
	Sprite* big = sheet->createSprite("big", 0, 0, 10, 6, 4, 5);
	Sprite* small = sheet->createSprite("small", 16, 0, 4, 4, 0, 0);

	/** The top-left corners of the quads drawn by f, in order. */
	template <class F>
	std::vector<std::pair<float, float>> corners(F f)
	{
		// Clearing first keeps quads of earlier draws out of the result.
		context.quads.clear();
		f();
		std::vector<std::pair<float, float>> result;
		for (const DrawnQuad& q : context.quads)
			result.push_back(std::make_pair(q.x, q.y));
		return result;
	}
};

} // namespace

TEST_F(CompoSpriteTest, onePartAtTheOriginDrawsLikeItsSprite)
{
	lang::Ptr<CompoSprite> compo = new CompoSprite;
	compo->addSprite(0, "big", 0.f, 0.f, big);
	EXPECT_EQ(10, compo->getWidth());
	EXPECT_EQ(6, compo->getHeight());
	EXPECT_EQ(4, compo->getPivotX());
	EXPECT_EQ(5, compo->getPivotY());

	// Every named code of both axes.
	for (int v = Anchor::TOP; v <= Anchor::VPIVOT; ++v)
		for (int h = Anchor::LEFT; h <= Anchor::HPIVOT; ++h)
		{
			const Anchor anchor(v, h);
			// Both sides draw into the same list, yet may be evaluated in either order, since each
			// call empties the list and returns its own copy.
			EXPECT_EQ(corners([&] { big->draw(&context, 100.f, 100.f, anchor); }), corners([&] {
				compo->draw(&context, 100.f, 100.f, anchor);
			})) << "vertical "
				<< v << " horizontal " << h;
		}
}

TEST_F(CompoSpriteTest, boundsUseTruncatedPositionsAndDrawingTheExactOnes)
{
	lang::Ptr<CompoSprite> compo = new CompoSprite;
	compo->addSprite(0, "big", 0.f, 0.f, big);
	compo->addSprite(1, "small", 20.7f, -10.2f, small);
	// The position 20.7, -10.2 counts as 20, -10, so the bounds run from -4 to 24 and from -10 to
	// 1. Rounding down instead would take -10.2 to -11 and make the height 12 and the pivot y 11.
	EXPECT_EQ(28, compo->getWidth());
	EXPECT_EQ(11, compo->getHeight());
	EXPECT_EQ(4, compo->getPivotX());
	EXPECT_EQ(10, compo->getPivotY());

	typedef std::vector<std::pair<float, float>> Corners;
	struct Case
	{
		Anchor anchor;
		float originX, originY;
	};
	// The origin is the anchored corner plus the pivot 4, 10. TOP and LEFT give 104, 110; the
	// centre 100 - 14 + 4 = 90 and 100 - 5 + 10 = 105, with half of 11 taken as 5; BOTTOM and
	// RIGHT 100 - 28 + 4 = 76 and 100 - 11 + 10 = 99. BASELINE and the unknown code 7 act like the
	// pivot codes.
	const Case cases[] = {
		{Anchor(Anchor::TOP, Anchor::LEFT), 104.f, 110.f},
		{Anchor(Anchor::VCENTER, Anchor::HCENTER), 90.f, 105.f},
		{Anchor(Anchor::BOTTOM, Anchor::RIGHT), 76.f, 99.f},
		{Anchor(Anchor::VPIVOT, Anchor::HPIVOT), 100.f, 100.f},
		{Anchor(Anchor::BASELINE, 7), 100.f, 100.f},
	};
	for (const Case& c : cases)
	{
		const Corners drawn = corners([&] { compo->draw(&context, 100.f, 100.f, c.anchor); });
		ASSERT_EQ(2u, drawn.size());
		// "big" is drawn up and left of the origin by its pivot 4, 5. "small" has pivot 0, 0, so
		// its corner shows the untruncated offset.
		EXPECT_FLOAT_EQ(c.originX - 4.f, drawn[0].first);
		EXPECT_FLOAT_EQ(c.originY - 5.f, drawn[0].second);
		EXPECT_FLOAT_EQ(c.originX + 20.7f, drawn[1].first);
		EXPECT_FLOAT_EQ(c.originY - 10.2f, drawn[1].second);
	}
}

TEST_F(CompoSpriteTest, partsKeepTheirOrderAndEntriesOutsideAreNull)
{
	lang::Ptr<CompoSprite> compo = new CompoSprite;
	EXPECT_EQ(0, compo->getWidth());
	EXPECT_EQ(0, compo->getPivotY());
	// Drawing without parts is allowed and makes no quads.
	EXPECT_TRUE(corners([&] { compo->draw(&context, 0.f, 0.f, Anchor()); }).empty());

	compo->addSprite(0, "small", 1.f, 2.f, small);
	compo->addSprite(0, "big", 3.f, 4.f, big); // inserted before
	compo->addSprite(99, "last", 5.f, 6.f, small); // past the end: appended
	ASSERT_EQ(3, compo->getSpriteCount());
	EXPECT_STREQ("big", compo->getSpriteEntry(0)->spriteName.c_str());
	EXPECT_EQ(big, compo->getSpriteEntry(0)->sprite);
	EXPECT_FLOAT_EQ(4.f, compo->getSpriteEntry(0)->y);
	EXPECT_STREQ("small", compo->getSpriteEntry(1)->spriteName.c_str());
	// A part keeps the name given to addSprite, even where its sprite was created under another
	// one.
	EXPECT_STREQ("last", compo->getSpriteEntry(2)->spriteName.c_str());
	EXPECT_EQ(nullptr, compo->getSpriteEntry(3));
	EXPECT_EQ(nullptr, compo->getSpriteEntry(-1));
}

TEST_F(CompoSpriteTest, extremePositionsAndPartsWithoutASpriteAreHarmless)
{
	lang::Ptr<CompoSprite> compo = new CompoSprite;
	compo->addSprite(0, "none", 50.f, 50.f, nullptr); // takes no room, draws nothing
	EXPECT_EQ(0, compo->getWidth());
	// 3e9 lies beyond the int range and NaN has no int value, so a plain cast of these positions
	// to int would be undefined behaviour.
	compo->addSprite(1, "far", 3e9f, -3e9f, small);
	compo->addSprite(2, "nan", std::nanf(""), 0.f, small);
	compo->addSprite(3, "near", -3e9f, 3e9f, small);
	EXPECT_EQ(INT_MAX, compo->getWidth()); // held at the end of the int range
	// One quad for each part that has a sprite, however far away or undefined its position.
	EXPECT_EQ(3u, corners([&] { compo->draw(&context, 0.f, 0.f, Anchor()); }).size());
}
