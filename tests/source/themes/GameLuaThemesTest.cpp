#include "GameTestSupport.h"
#include <themes/ThemeLayers.h>
#include <mopt/game/RegistryTestFiles.h>
#include <support/DebugLogCapture.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <cmath>

namespace
{

/**
 * A game object whose registry holds the tile sprites "hills" (40 by 30, pivot 10, 20) and
 * "grass" (64 by 16, pivot 32, 4), with themes in its block table: "day" with two background
 * layers (the list stops at the gap before key 4) and one foreground layer.
 */
class ThemeTest : public gametest::GameTest
{
protected:
	fixture::RegistryTestContext graphics;
	game::Resources resources{&graphics};

	void SetUp() override
	{
		GameTest::SetUp();
		resources.setPath(fixture::resourceTestFolder().c_str());
		fixture::writeSheet(
			"scenery.res", "scenery.png", {{"hills", 0, 0, 40, 30, 10, 20}, {"grass", 0, 32, 64, 16, 32, 4}});
		ASSERT_NE(nullptr, resources.createSpriteSheet("scenery.res", false));
		game = new GameLua(app.get(), app->state, &resources, &lua, &context);
		game->setTable("blockTable", game->blockTable());
		run("blockTable.themes = {\n"
			"  day = { skyColor = { r = 10, g = 20, b = 30 }, groundColor = { r = 40, g = 50 },\n"
			"    bgLayers = { { 'far', 'hills', 0.5, 2, 3 }, { 'near', 'hills' }, nil, { 'unreached', 'hills' } },\n"
			"    fgLayers = { { 7, 'grass', '0.25', 'big', 1 } } },\n"
			"  noFg = { skyColor = { r = 1 }, groundColor = { g = 2 }, bgLayers = { { 'only', 'hills' } } },\n"
			"}");
	}

	const GameLua::ThemeLayerData& background(int i) { return game->backgroundLayers()[i]; }
	const GameLua::ThemeLayerData& foreground(int i) { return game->foregroundLayers()[i]; }

	/** The names of a layer's theme sprites with their sprite names, in list order. */
	std::string spritesOf(const GameLua::ThemeLayerData& layer)
	{
		std::string text;
		for (int i = 0; i < layer.sprites.size(); ++i)
			text += std::string(layer.sprites[i].name.c_str()) + ":" + layer.sprites[i].spriteName.c_str() + " ";
		return text;
	}
};

} // namespace

TEST_F(ThemeTest, SetThemeTurnsTheDescriptionIntoColoursAndLayers)
{
	run("setTheme('day')");
	EXPECT_EQ(10.f, game->skyColor()[0]);
	EXPECT_EQ(30.f, game->skyColor()[2]);
	EXPECT_EQ(50.f, game->groundColor()[1]);
	EXPECT_EQ(0.f, game->groundColor()[2]);

	ASSERT_EQ(2, game->backgroundLayers().size());
	ASSERT_EQ(1, game->foregroundLayers().size());
	struct Expected
	{
		const GameLua::ThemeLayerData& layer;
		const char* name;
		const char* sprite;
		int width, height, pivotX, pivotY;
		float parallax, scale, speed;
	};
	const Expected expected[] = {
		// Background layers take no height or y pivot; absent numbers take their defaults.
		{background(0), "far", "hills", 40, 0, 10, 0, 0.5f, 2.f, 3.f},
		{background(1), "near", "hills", 40, 0, 10, 0, 1.f, 1.f, 0.f},
		// A number as the name is its text, a numeric string a number, a word the default.
		{foreground(0), "7", "grass", 64, 16, 32, 4, 0.25f, 1.f, 1.f},
	};
	for (const Expected& e : expected)
	{
		EXPECT_STREQ(e.name, e.layer.name.c_str());
		EXPECT_STREQ(e.sprite, e.layer.spriteName.c_str());
		EXPECT_EQ(e.width, e.layer.width) << e.name;
		EXPECT_EQ(e.height, e.layer.height) << e.name;
		EXPECT_EQ(e.pivotX, e.layer.pivotX) << e.name;
		EXPECT_EQ(e.pivotY, e.layer.pivotY) << e.name;
		EXPECT_EQ(e.parallax, e.layer.parallax) << e.name;
		EXPECT_EQ(e.scale, e.layer.scale) << e.name;
		EXPECT_EQ(e.speed, e.layer.speed) << e.name;
		EXPECT_EQ(0.f, e.layer.scroll) << e.name;
		EXPECT_TRUE(ThemeLayers::hasTiles(e.layer)) << e.name;
	}
}

TEST_F(ThemeTest, ALayerThatCannotBeTiledHasNoTilesAndKeepsItsUsableNumbersForItsSprites)
{
	const struct
	{
		const char* definition;
		bool tiles;
		float parallax, scale, speed;
	} cases[] = {
		// No tile sprite: the numbers stay for the theme sprites' parallax and drift.
		{"{ 'x', 'missing', 0.5, 2, 3 }", false, 0.5f, 2.f, 3.f},
		{"{ 'x', 'missing' }", false, 1.f, 1.f, 0.f},
		// A parallax not above 0 cannot tile but places sprites; one that is not finite cannot.
		{"{ 'x', 'hills', 0, 1, 2 }", false, 0.f, 1.f, 2.f},
		{"{ 'x', 'hills', -0.5 }", false, -0.5f, 1.f, 0.f},
		{"{ 'x', 'hills', 0/0, 2 }", false, 1.f, 2.f, 0.f},
		{"{ 'x', 'hills', 1/0, 1, 4 }", false, 1.f, 1.f, 4.f},
		// A scale not above 0 or not finite cannot tile: scale 1, the rest kept.
		{"{ 'x', 'hills', 0.25, 0, 1 }", false, 0.25f, 1.f, 1.f},
		{"{ 'x', 'hills', 1, -2 }", false, 1.f, 1.f, 0.f},
		{"{ 'x', 'hills', 1, -1/0 }", false, 1.f, 1.f, 0.f},
		// A speed that is not finite is none; the layer still tiles.
		{"{ 'x', 'hills', 1, 1, 0/0 }", true, 1.f, 1.f, 0.f},
	};
	for (const auto& c : cases)
	{
		run(std::string("blockTable.themes.odd = { skyColor = {}, groundColor = {}, bgLayers = {}, fgLayers = { ") +
			c.definition + " } } setTheme('odd')");
		ASSERT_EQ(1, game->foregroundLayers().size()) << c.definition;
		const GameLua::ThemeLayerData& layer = foreground(0);
		EXPECT_EQ(c.tiles, ThemeLayers::hasTiles(layer)) << c.definition;
		EXPECT_EQ(c.tiles ? 40 : 0, layer.width) << c.definition;
		EXPECT_EQ(c.tiles ? 30 : 0, layer.height) << c.definition;
		EXPECT_EQ(c.parallax, layer.parallax) << c.definition;
		EXPECT_EQ(c.scale, layer.scale) << c.definition;
		EXPECT_EQ(c.speed, layer.speed) << c.definition;
	}
}

TEST_F(ThemeTest, AFailingThemeKeepsWhatItsFinishedStepsSet)
{
	run("setTheme('day') createThemeSprite('s', 'hills', 0, 0, 1, 1, 0, 0, 0, false)");
	EXPECT_NE("", errorOf("setTheme('noFg')"));
	EXPECT_EQ(1.f, game->skyColor()[0]);
	EXPECT_EQ(2.f, game->groundColor()[1]);
	ASSERT_EQ(1, game->backgroundLayers().size());
	EXPECT_STREQ("only", background(0).name.c_str());
	EXPECT_EQ("", spritesOf(background(0)));
	EXPECT_EQ(0, game->foregroundLayers().size());

	EXPECT_NE(std::string::npos, errorOf("setTheme('unknown')").find("unknown"));
	EXPECT_EQ(1, game->backgroundLayers().size());
}

TEST_F(ThemeTest, ThemeSpritesAreMadeChangedTurnedAndRemovedByName)
{
	run("setTheme('day')\n"
		// 1.9 is background layer 1, 2.5 the first foreground layer.
		"createThemeSprite('cloud', 'c1', 1, 2, 3, 4, 6.0, 1.9, 1.0, true)\n"
		"createThemeSprite('cloud', 'c2', 0, 0, 1, 1, 6.0, 1, -20, false)\n"
		"createThemeSprite('bush', 'b', 0, 0, 1, 1, 0, 2.5, 0, false)\n"
		"modifyThemeSprite('cloud', 5, 6, 7, 8, 6.0, 1)\n"
		"setThemeSprite('cloud', 'c3', 1)\n"
		"modifyThemeSprite('nobody', 0, 0, 0, 0, 0, 1) setThemeSprite('nobody', 'x', 1) removeThemeSprite('nobody', "
		"1)");
	EXPECT_EQ("", spritesOf(background(0)));
	EXPECT_EQ("cloud:c3 cloud:c2 ", spritesOf(background(1)));
	EXPECT_EQ("bush:b ", spritesOf(foreground(0)));
	const GameLua::ThemeSpriteData& first = background(1).sprites[0];
	EXPECT_EQ(5.f, first.x);
	EXPECT_EQ(8.f, first.scaleY);
	EXPECT_EQ(1.f, first.spin); // spin, mirror and sprite name stay
	EXPECT_TRUE(first.mirror);

	run("rotateThemeSprites(0.5)");
	EXPECT_NEAR(0.2168f, background(1).sprites[0].angle, 1e-4f);
	EXPECT_NEAR(2.2832f, background(1).sprites[1].angle, 1e-4f);
	EXPECT_EQ(0.f, foreground(0).sprites[0].angle);

	run("removeThemeSprite('cloud', 1)");
	EXPECT_EQ("cloud:c2 ", spritesOf(background(1)));
	run("removeThemeSprite('cloud', 1)");
	EXPECT_EQ("", spritesOf(background(1)));

	// A new theme brings new layers without sprites, even with the same layers.
	run("setTheme('day')");
	EXPECT_EQ("", spritesOf(foreground(0)));
}

TEST_F(ThemeTest, ACallWithALayerIndexOutsideTheLayersIsIgnoredAndNamedInTheDebugLog)
{
	const char* const calls[] = {
		"createThemeSprite('s', 'hills', 0, 0, 1, 1, 0, {0}, 0, false)",
		"modifyThemeSprite('s', 0, 0, 1, 1, 0, {0})",
		"removeThemeSprite('s', {0})",
		"setThemeSprite('s', 'grass', {0})",
	};
	const auto withIndex = [](const char* call, const char* index) {
		std::string script = call;
		script.replace(script.find("{0}"), 3, index);
		return script;
	};
	// Without a theme there is no layer at all, not even the one that -0.5 truncates to.
	for (const char* call : calls)
	{
		for (const char* index : {"0", "-0.5", "0.9"})
		{
			const std::string script = withIndex(call, index);
			fixture::DebugLogCapture log;
			EXPECT_EQ("", errorOf(script)) << script;
			const std::string name = std::string(call).substr(0, std::string(call).find('('));
			EXPECT_NE(std::string::npos, log.text().find(name + ": there is no theme layer")) << script;
		}
	}
	run("setTheme('day')");
	for (const char* call : calls)
	{
		for (const char* index : {"3", "-1", "1e30", "0/0", "1/0", "-1/0"})
		{
			const std::string script = withIndex(call, index);
			fixture::DebugLogCapture log;
			EXPECT_EQ("", errorOf(script)) << script;
			EXPECT_NE(std::string::npos, log.text().find("the theme has 3 layers: the call is ignored")) << script;
		}
	}
	EXPECT_EQ("", spritesOf(background(0)) + spritesOf(background(1)) + spritesOf(foreground(0)));
	// Truncated toward zero, -0.5 is layer 0.
	run("createThemeSprite('s', 'hills', 0, 0, 1, 1, 0, -0.5, 0, false)");
	EXPECT_EQ("s:hills ", spritesOf(background(0)));
}
