// Atlas packing: power-of-two sizes, no overlaps, and a clear refusal when pictures cannot fit.
#include "ToolTestSupport.h"
#include <tools/AtlasPacker.h>

namespace
{

// Packs small marked pictures into one atlas and checks the result by geometry instead of fixed
// positions, so the packer may arrange them freely. pack takes pointers to the pictures and fills
// places in the same order, which lets the test pair place i with picture i. A place is the
// picture's own top-left pixel, inside its ring.
TEST(AtlasPackerTest, PicturesGetCellsOfTheirOwnInAPowerOfTwoAtlas)
{
	std::vector<tools::Bitmap> pictures;
	const int sizes[][2] = {{30, 10}, {12, 40}, {5, 5}, {60, 3}, {1, 1}, {20, 20}, {7, 33}};
	for (const auto& s : sizes)
		pictures.push_back(tooltest::marked(s[0], s[1], 0xFF808080u));
	// Pointers are taken only once pictures is complete, because a growing vector may move its
	// elements.
	std::vector<const tools::Bitmap*> order;
	for (const tools::Bitmap& b : pictures)
		order.push_back(&b);
	std::vector<tools::AtlasPlace> places;
	tools::AtlasPacker packer;
	const tools::Bitmap atlas = packer.pack(order, places, "test");

	// A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32.
	EXPECT_EQ(0, atlas.width() & (atlas.width() - 1));
	EXPECT_EQ(0, atlas.height() & (atlas.height() - 1));
	for (size_t i = 0; i < pictures.size(); ++i)
	{
		// Each picture with its one-pixel ring lies inside the atlas and apart from every other.
		const int l = places[i].x - 1, t = places[i].y - 1;
		// The right and bottom ends are exclusive: a picture 30 wide placed at x = 1 spans 0 to
		// 32.
		const int r = places[i].x + pictures[i].width() + 1, b = places[i].y + pictures[i].height() + 1;
		EXPECT_GE(l, 0);
		EXPECT_GE(t, 0);
		EXPECT_LE(r, atlas.width());
		EXPECT_LE(b, atlas.height());
		EXPECT_EQ(0xFF102030u, atlas.argb(places[i].x, places[i].y));
		for (size_t k = 0; k < i; ++k)
		{
			const int l2 = places[k].x - 1, t2 = places[k].y - 1;
			const int r2 = places[k].x + pictures[k].width() + 1, b2 = places[k].y + pictures[k].height() + 1;
			// Ends being exclusive, cells that only touch count as apart.
			EXPECT_TRUE(r <= l2 || r2 <= l || b <= t2 || b2 <= t) << i << " overlaps " << k;
		}
	}
}

TEST(AtlasPackerTest, APictureWiderThanTheLargestAtlasIsRefused)
{
	// As wide as the atlas limit itself; the ring on both sides brings it to 4098.
	const tools::Bitmap wide(4096, 1);
	std::vector<tools::AtlasPlace> places;
	tools::AtlasPacker packer;
	EXPECT_EQ("The pictures of big.png do not fit into an atlas of 4096 by 4096 pixels",
		messageOf([&] { packer.pack({&wide}, places, "big.png"); }));
}

} // namespace
