// The art generator's drawing language: shapes and paints, templates and expressions, random
// texture commands that repeat for their seed, tiles that wrap, and mistakes by file and line.
#include "ToolTestSupport.h"
#include <tools/ArtDescription.h>
#include <cmath>
#include <cstdlib>

namespace
{

// Runs short art descriptions through the parser and the drawing code in memory and checks what
// comes out. drawArt gives the parser and ArtDescription the same name, a.art, so a mistake found
// at either stage reads "a.art:<line>: ...". Tests of good input look at single pixels, names,
// pivots or whole pictures of the returned sprites; tests of bad input hand drawArt to messageOf
// and compare the text of the exception. Pixels read through argb hold alpha in the top byte, then
// red, green and blue.
std::vector<tools::ArtSprite> drawArt(const std::string& text)
{
	return tools::ArtDescription(tools::parseDescription(text, "a.art"), "a.art").draw();
}

TEST(ArtDescriptionTest, ShapesPaintTheirPixels)
{
	const std::vector<tools::ArtSprite> sprites = drawArt("color edge #102030\n"
														  "sprite box 20 10 pivot 3 4\n"
														  "\trect 0 0 20 10 fill #ff0000 outline @edge 2\n"
														  "\tcircle 15 5 2 fill #00ff00\n"
														  "sprite dot 10 10 pivot bottom\n"
														  "\tcircle 5 5 3 fill linear 0 0 #000000 10 0 #ffffff\n"
														  "\tline 0 9.5 10 9.5 1 fill #0000ff80\n");
	ASSERT_EQ(2u, sprites.size());
	const tools::Bitmap& box = sprites[0].picture;
	EXPECT_EQ("box", sprites[0].name);
	EXPECT_EQ((std::vector<std::string>{"3", "4"}), sprites[0].pivot);
	EXPECT_EQ(20, box.width());
	EXPECT_EQ(10, box.height());
	// (6, 5) lies clear of both the outline and the circle, so it shows the plain fill. The circle
	// comes after the rectangle in the text and paints over it at (15, 5).
	EXPECT_EQ(0xFFFF0000u, box.argb(6, 5));
	EXPECT_EQ(0xFF102030u, box.argb(0, 5));
	EXPECT_EQ(0xFF102030u, box.argb(19, 9));
	EXPECT_EQ(0xFF00FF00u, box.argb(15, 5));

	const tools::Bitmap& dot = sprites[1].picture;
	EXPECT_EQ((std::vector<std::string>{"bottom"}), sprites[1].pivot);
	// The circle around (5, 5) has radius 3 and does not reach the corner, so nothing has painted
	// there and alpha stays 0.
	EXPECT_EQ(0u, dot.argb(0, 0) >> 24);
	const uint32_t middle = dot.argb(5, 5);
	EXPECT_EQ(0xFFu, middle >> 24);
	// The gradient runs from black at x = 0 to white at x = 10. Sampled at 5 it gives about 128,
	// at the pixel centre 5.5 about 140; the tolerance of 16 accepts both.
	EXPECT_NEAR(0x80, int((middle >> 16) & 0xff), 16); // halfway along the gradient
	// A line of width 1 at y = 9.5 covers row 9 exactly, and the circle ends at y = 8. The alpha
	// of the line therefore arrives unmixed, and blue keeps its full 0xff because the colour is
	// not premultiplied here.
	EXPECT_EQ(0x80u, dot.argb(5, 9) >> 24); // the half-transparent line
	EXPECT_EQ(0xFFu, dot.argb(5, 9) & 0xff);
}

// The outer template makes the sprite and calls the inner one to fill it, so parameters pass
// through two levels. The braces in ${name}_1 end the parameter name before the suffix.
TEST(ArtDescriptionTest, TemplatesAndExpressionsExpandIntoSprites)
{
	const std::vector<tools::ArtSprite> sprites = drawArt("template body $w $h $colour\n"
														  "\trect 1 1 {$w - 2} {($h - 2)} fill $colour\n"
														  "end\n"
														  "template block $name $w $colour\n"
														  "\tsprite ${name}_1 $w {$w / 2}\n"
														  "\t\tuse body $w {$w / 2} $colour\n"
														  "end\n"
														  "use block wide 40 #00ff00\n"
														  "use block small 8 #0000ff\n");
	ASSERT_EQ(2u, sprites.size());
	EXPECT_EQ("wide_1", sprites[0].name);
	EXPECT_EQ(40, sprites[0].picture.width());
	EXPECT_EQ(20, sprites[0].picture.height());
	// For "wide" the body gets 40 by 20, so its rectangle is 1 1 38 18 and covers columns 1 to 38
	// and rows 1 to 18. (38, 18) is the last painted pixel and (39, 19) is already outside.
	EXPECT_EQ(0xFF00FF00u, sprites[0].picture.argb(38, 18));
	EXPECT_EQ(0u, sprites[0].picture.argb(39, 19) >> 24);
	EXPECT_EQ("small_1", sprites[1].name);
	EXPECT_EQ(0xFF0000FFu, sprites[1].picture.argb(2, 2));
}

TEST(ArtDescriptionTest, ExpressionsFollowArithmetic)
{
	struct Case
	{
		const char* text;
		double value;
	};
	// 10 - 2 - 3 gives 5 only when worked from the left; from the right it would be 11. Braces
	// inside an expression group like parentheses.
	const Case good[] = {
		{"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"-4 / 2", -2}, {"{2 + 1} * 2", 6}, {"10 - 2 - 3", 5}, {".5", 0.5}};
	for (const Case& c : good)
	{
		double v = 0;
		EXPECT_TRUE(tools::evaluateExpression(c.text, v)) << c.text;
		EXPECT_DOUBLE_EQ(c.value, v) << c.text;
	}
	// Left without a value because the failing cases look only at the returned bool.
	double v;
	// Division by zero, text left over after a complete number and an empty expression all count
	// as failures, just like broken syntax.
	for (const char* bad : {"1 +", "2 / 0", "abc", "(1", "1 2", ""})
		EXPECT_FALSE(tools::evaluateExpression(bad, v)) << bad;
}

TEST(ArtDescriptionTest, RandomCommandsRepeatForTheirSeed)
{
	// SEED is a placeholder that drawn replaces, so the five random commands share one seed and
	// everything else stays the same between pictures.
	const std::string body =
		"\trect 0 0 48 24 fill #c08040\n\tgrain SEED 6 1 #402000\n\tspeckle SEED 20 0.5 1.5 #ffffff80\n"
		"\tcracks SEED 3 1.5 #000000\n\tchips SEED 2 4\n\tnoise SEED 0.1\n";
	auto drawn = [&](const char* seed) {
		std::string text = "sprite s 48 24\n" + body;
		// Ends when no placeholder is left, which relies on the seed text not containing SEED
		// itself.
		for (size_t at; (at = text.find("SEED")) != std::string::npos;)
			text.replace(at, 4, seed);
		return drawArt(text)[0].picture.rgba();
	};
	// Whole pixel buffers are compared, so a single differing byte counts. Each call parses and
	// draws afresh, which means no random state may carry over from one drawing to the next.
	EXPECT_EQ(drawn("5"), drawn("5"));
	EXPECT_NE(drawn("5"), drawn("6"));
}

TEST(ArtDescriptionTest, HillsWrapFromTheRightEdgeToTheLeft)
{
	const tools::Bitmap hills = drawArt("sprite h 64 32\n\thills 16 5 1 0.1 2 3 0.6 fill #ffffff\n")[0].picture;
	// Across the seam (column 63 to column 0) alpha changes no more than between neighbours inside.
	auto step = [&](int a, int b) {
		// The largest alpha difference between columns a and b over all rows. Each alpha becomes
		// an int before the subtraction, as unsigned values would wrap round when b is the more
		// opaque.
		int most = 0;
		for (int y = 0; y < hills.height(); ++y)
			most = std::max(most, std::abs(int(hills.argb(a, y) >> 24) - int(hills.argb(b, y) >> 24)));
		return most;
	};
	// The steepest step between real neighbours serves as the measure for the seam, so no fixed
	// tolerance has to fit the shape of the hills.
	int inside = 0;
	for (int x = 0; x + 1 < hills.width(); ++x)
		inside = std::max(inside, step(x, x + 1));
	EXPECT_LE(step(hills.width() - 1, 0), inside);
	// In an empty or evenly filled picture every step would be 0 and the seam check would pass
	// without showing anything.
	EXPECT_GT(inside, 0);
}

TEST(ArtDescriptionTest, MistakesNameTheFileAndTheLine)
{
	struct Case
	{
		const char* text;
		const char* message;
	};
	const Case cases[] = {
		{"rect 0 0 1 1 fill #fff\n", "a.art:1: \"rect\" before the first sprite line"},
		{"sprite s 4 4\n\tsquare 0 0 1\n", "a.art:2: unknown keyword \"square\""},
		{"sprite s 4 4\n\trect 0 0 4 4\n", "a.art:2: the shape has no fill and no outline"},
		{"sprite s 4 4\n\trect 0 0 4 4 fill red\n",
			"a.art:2: the fill colour must be #rgb, #rrggbb, #rrggbbaa or @name, not \"red\""},
		{"sprite s 4 4\n\trect 0 0 4 4 fill @sky\n", "a.art:2: unknown colour @sky"},
		{"sprite s 4 4\n\trect 0 0 4 4 glow #fff\n", "a.art:2: unknown paint \"glow\" (fill, outline, atop or erase)"},
		{"sprite s 4 4\n\trect 0 0 {4 / 0} 4 fill #fff\n", "a.art:2: width must be a number, not \"{4 / 0}\""},
		{"sprite s 4 4\n\tpoly 0 0 4 4 fill #fff\n", "a.art:2: a polygon needs at least three points"},
		{"sprite s 4 4\n\tcircle 1 1 1 fill #fff extra\n",
			"a.art:2: unknown paint \"extra\" (fill, outline, atop or erase)"},
		{"sprite s 4 4\n\tnoise 1 0.1 2\n", "a.art:2: unexpected \"2\" at the end of the line"},
		{"sprite s 0 4\n", "a.art:1: the width is out of range: 0"},
		{"sprite s 4 4\nsprite s 4 4\n", "a.art:2: a second sprite named \"s\""},
		{"sprite a/b 4 4\n", "a.art:1: a sprite name is used as a file name and cannot hold \"/\": \"a/b\""},
		{"color c #12\n", "a.art:1: a colour is #rgb, #rrggbb or #rrggbbaa, not \"#12\""},
		{"# only a comment\n", "a.art:1: the description draws no sprite"},
		{"template t $a\nsprite s 4 4\n", "a.art:1: the template has no end"},
		{"end\n", "a.art:1: end without template"},
		{"template t a\nend\n", "a.art:1: a template parameter starts with $, not \"a\""},
		{"template t $a\nend\nuse t 1 2\n", "a.art:3: the template \"t\" takes 1 arguments, not 2"},
		{"use nothing\n", "a.art:1: unknown template \"nothing\""},
		{"template t $a\n\tsprite $b 4 4\nend\nuse t 1\n", "a.art:2: unknown parameter $b (used at a.art:4)"},
		{"template t $w\n\tsprite s $w 4\n\trect 0 0 1 1 fill #zzz\nend\nsprite x 1 1\nuse t 4\n",
			"a.art:3: the fill colour must be #rgb, #rrggbb, #rrggbbaa or @name, not \"#zzz\" (used at a.art:6)"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf([&] { drawArt(c.text); })) << c.text;

	// A template that uses itself stops at the depth limit, naming every use on the way.
	const std::string endless = messageOf([] { drawArt("template t\n\tuse t\nend\nuse t\n"); });
	EXPECT_EQ(0u, endless.find("a.art:2: templates used within each other more than 16 deep (used at a.art:2)"))
		<< endless;
	EXPECT_EQ(endless.size() - 17, endless.rfind("(used at a.art:4)")) << endless;
}

TEST(ArtDescriptionTest, TheSheetDescriptionListsEveryPicture)
{
	const std::vector<tools::ArtSprite> sprites =
		drawArt("sprite a 2 2\n\trect 0 0 2 2 fill #fff\nsprite \"b c\" 2 2 pivot 1 0\n\trect 0 0 2 2 fill #fff\n");
	// A sprite without a pivot gets no pivot words, names are quoted so that "b c" stays one
	// token, and each picture file is the sprite name plus .png.
	EXPECT_EQ("# Made by mopt-artgen from a.art\nsheet \"s.png\"\n\tsprite \"a\" \"a.png\"\n\tsprite \"b c\" \"b "
			  "c.png\" pivot 1 0\n",
		tools::sheetDescription(sprites, "s.png", "a.art"));
}

} // namespace
