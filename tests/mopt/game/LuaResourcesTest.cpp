/*
 * Runs Lua snippets against the "res" table that game::LuaResources sets up and checks what they
 * do to the native registry, the recording context and the Lua globals. The snippets of a test
 * share one state, so globals and loaded resources last from one run to the next, and results are
 * read back from the globals. Draw calls are judged by comparing their quads with those of the
 * matching native call. An error raised in a binding comes out of run as a C++ exception, whose
 * type and message the tests check.
 */
#include "RegistryTestFiles.h"
#include <game/LuaResources.h>
#include <gr/ogles/EGL_Context.h>
#include <io/ByteArrayInputStream.h>
#include <io/IOException.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <pf/UrlOpener.h>
#include <support/GLRecorder.h>
#include <support/ThrownMessage.h>
#include <gtest/gtest.h>
#include <functional>
#include <unistd.h>
#include <string>
#include <vector>

namespace
{

using game::Anchor;
using game::Resources;

/** The state, a recording context and the "res" table, with files under the test's folder. */
class LuaResourcesTest : public ::testing::Test
{
protected:
	// The state and the context come before lres, which is given pointers to both, so they are
	// built earlier and destroyed later.
	lua::LuaState state;
	fixture::RegistryTestContext context;
	game::LuaResources lres{&state, &context};
	Resources& res = lres.getResources();

	void SetUp() override
	{
		// Snippets can then name files relative to the test folder.
		res.setPath(fixture::resourceTestFolder().c_str());
		// "ball" is 30 by 40 with pivot 15, 20 and "box" 10 by 20 with pivot 4, 5; the expected
		// numbers below rest on these. The files are only written here, and each test loads what
		// it needs.
		fixture::writeSheet("menu.res", "menu.png", {{"ball", 1, 2, 30, 40, 15, 20}, {"box", 64, 0, 10, 20, 4, 5}});
		fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, -3}}}});
	}

	void run(const std::string& code)
	{
		io::ByteArrayInputStream in(code.data(), static_cast<int>(code.size()));
		// Compiling also executes the snippet, so its effects are there on return.
		state.compile(&in, static_cast<int>(code.size()), "test.lua", nullptr);
	}

	/** The message of the exception E that running code throws. */
	template <class E = lang::Throwable>
	std::string failure(const std::string& code)
	{
		// With the default type any lang::Throwable will do; a test names a narrower type when the
		// kind of error matters.
		return messageOf<E>([&] { run(code); });
	}

	float number(const char* global) { return state.globals().getNumber(global); }
	std::string string(const char* global) { return state.globals().getString(global).c_str(); }

	/** The quads a native draw makes, to compare with what a script call drew. */
	std::vector<fixture::DrawnQuad> nativeQuads(const std::function<void()>& draw)
	{
		// Only the quads added by draw are copied out, then the list is cut back to its old
		// length, so the comparison leaves no trace in the context.
		const size_t before = context.quads.size();
		draw();
		std::vector<fixture::DrawnQuad> made(context.quads.begin() + static_cast<long>(before), context.quads.end());
		context.quads.resize(before);
		return made;
	}
};

void expectSameQuads(const std::vector<fixture::DrawnQuad>& expected, const std::vector<fixture::DrawnQuad>& actual,
	const std::string& call)
{
	// The sizes must agree before the loop indexes both lists. A fatal failure leaves only this
	// helper, so the caller still goes on to its next case.
	ASSERT_EQ(expected.size(), actual.size()) << call;
	for (size_t i = 0; i < expected.size(); ++i)
	{
		EXPECT_FLOAT_EQ(expected[i].x, actual[i].x) << call;
		EXPECT_FLOAT_EQ(expected[i].y, actual[i].y) << call;
		EXPECT_FLOAT_EQ(expected[i].width, actual[i].width) << call;
		EXPECT_FLOAT_EQ(expected[i].height, actual[i].height) << call;
	}
}

/** A URL handler that answers what the test says and remembers what it was given. */
class AnsweringUrlOpener : public pf::UrlOpener
{
public:
	std::vector<std::string> opened;
	bool answer = true;

	// The handler is current for exactly the lifetime of the object; the destructor has to unset
	// it, or the static pointer would be left dangling.
	AnsweringUrlOpener() { pf::UrlOpener::setCurrent(this); }
	~AnsweringUrlOpener() override { pf::UrlOpener::setCurrent(nullptr); }

	bool open(const lang::String& url) override
	{
		opened.push_back(url.c_str());
		return answer;
	}
};

bool startsWith(const std::string& text, const std::string& prefix)
{
	// A text shorter than the prefix compares as unequal, with no length check needed. The helper
	// serves messages of which only the beginning is compared.
	return text.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(LuaResourcesTest, TheGlobalResHoldsTheFunctions)
{
	const char* names[] = {"setPath", "createSpriteSheet", "createCompoSpriteSet", "createBitmapFont",
		"createSystemFont", "createTextGroupSet", "createAudioOutput", "createAudioInput", "createAudio",
		"releaseSpriteSheet", "releaseCompoSpriteSet", "releaseFont", "releaseTextGroupSet", "loadLocale", "useLocale",
		"useFont", "drawSprite", "drawCompoSprite", "drawString", "setClipRect", "getString", "playAudio", "stopAudio",
		"stopAllAudio", "isAudioPlaying", "getSpriteBounds", "getSpritePivot", "getCompoSpriteBounds",
		"getCompoSpriteData", "getStringWidth", "getFontMaxAscending", "getFontMaxDescending", "getFontLeading",
		"getFontTracking", "getFontHeight", "getLocale", "startAudioOutput", "stopAudioOutput", "startAudioInput",
		"stopAudioInput", "setMasterVolume", "setTrackVolume", "getTrackVolume", "hasAudioDevice", "openURL"};
	// The script collects the listed names that are not functions, so one failure shows them all,
	// and then counts the functions in the table. The count also reveals a function that the list
	// lacks.
	std::string check = "missing = ''\nfunctions = 0\n";
	for (const char* name : names)
		check += std::string("if type(res.") + name + ") ~= 'function' then missing = missing .. ' " + name + "' end\n";
	check += "for k, v in pairs(res) do if type(v) == 'function' then functions = functions + 1 end end\n";
	run(check);
	EXPECT_EQ("", string("missing"));
	EXPECT_EQ(45, number("functions"));
	EXPECT_EQ(45u, sizeof(names) / sizeof(names[0]));
}

TEST_F(LuaResourcesTest, CreateFunctionsReloadOnlyForABooleanTrue)
{
	run("res.createSpriteSheet('menu.res')");
	ASSERT_NE(nullptr, res.getSpriteSheet("menu"));
	// The number of images created tells how often the sheet was really loaded.
	EXPECT_EQ(1u, context.createdImages.size());
	// Lua itself counts 1 and 'true' as true, but the reload flag has to be the boolean, so none
	// of these calls loads again.
	run("res.createSpriteSheet('menu.res', 1); res.createSpriteSheet('menu.res', 'true'); "
		"res.createSpriteSheet('menu.res', false)");
	EXPECT_EQ(1u, context.createdImages.size());
	run("res.createSpriteSheet('menu.res', true)");
	EXPECT_EQ(2u, context.createdImages.size());

	run("res.createCompoSpriteSet('compos.res')");
	EXPECT_NE(nullptr, res.getCompoSprite("pair"));
	run("res.createSystemFont('Helvetica', true)");
	// Lua would turn the number 7 into a string where one is wanted; the binding refuses it.
	EXPECT_TRUE(startsWith(failure<lua::LuaException>("res.createSpriteSheet(7)"),
		"Excepted type STRING at stack position 1 but found NUMBER"));
	EXPECT_THROW(run("res.createBitmapFont('missing.fnt')"), io::IOException)
		<< "registry errors pass through as themselves";

	// Releasing takes the file name used for creating, while the lookups go by the base name
	// "menu" or by the composite's own name.
	run("res.releaseCompoSpriteSet('compos.res'); res.releaseSpriteSheet('menu.res')");
	EXPECT_EQ(nullptr, res.getSpriteSheet("menu"));
	EXPECT_EQ(nullptr, res.getCompoSprite("pair"));
}

TEST_F(LuaResourcesTest, AFolderGivenForAResourceFileFailsToOpen)
{
	// A folder opens with fopen, and its "size" would make the readers allocate gigabytes.
	const std::string folder = fixture::resourceTestFolder() + "/folder.res";
	// The result is not looked at, so a folder left by an earlier run will do as well.
	mkdir(folder.c_str(), 0755);
	run("res.createAudioOutput(2, 16, 44100)");
	const char* const loaders[] = {"res.createSpriteSheet('folder.res')", "res.createCompoSpriteSet('folder.res')",
		"res.createBitmapFont('folder.res')", "res.createTextGroupSet('folder.res')",
		"res.createAudio('folder.res', 'clip', false)"};
	for (const char* loader : loaders)
	{
		// An error of another type would not satisfy this, and the checks after it require the
		// message to be about opening and to name the folder.
		const std::string message = failure<io::IOException>(loader);
		EXPECT_TRUE(startsWith(message, "Failed to open ")) << loader << ": " << message;
		EXPECT_NE(std::string::npos, message.find("folder.res")) << loader;
	}
	rmdir(folder.c_str());
}

TEST_F(LuaResourcesTest, DrawSpriteTakesDotAndColonCallsWithAnchorsAndSizes)
{
	run("res.createSpriteSheet('menu.res'); res.createCompoSpriteSet('compos.res')");
	// Without tokens a sprite is anchored at its pivot on both axes.
	const Anchor pivot(Anchor::VPIVOT, Anchor::HPIVOT);
	const Anchor bottomRight(Anchor::BOTTOM, Anchor::RIGHT);
	struct Case
	{
		const char* call;
		std::function<void()> native;
	};
	// A colon call passes the table itself as an extra first argument and must draw the same as a
	// dot call. Anchor tokens work in either order, and an empty one leaves its axis at the pivot.
	// A width without a height is ignored, so 60 alone draws at natural size, and composites
	// ignore both. Both draw functions find sprites as well as composites, and an unknown name
	// draws nothing.
	const Case cases[] = {
		{"res.drawSprite('ball', 100, 100)", [&] { res.drawSprite("ball", 100, 100, pivot); }},
		{"res:drawSprite('ball', 100, 100)", [&] { res.drawSprite("ball", 100, 100, pivot); }},
		{"res.drawSprite('ball', 100, 100, 'RIGHT', 'BOTTOM')", [&] { res.drawSprite("ball", 100, 100, bottomRight); }},
		{"res:drawSprite('ball', 100, 100, 'BOTTOM', '')",
			[&] { res.drawSprite("ball", 100, 100, Anchor(Anchor::BOTTOM, Anchor::HPIVOT)); }},
		{"res.drawSprite('ball', 100, 100, 'BOTTOM', 'RIGHT', 60)",
			[&] { res.drawSprite("ball", 100, 100, bottomRight); }},
		{"res.drawSprite('ball', 100, 100, 'BOTTOM', 'RIGHT', 60, 70)",
			[&] { res.drawSprite("ball", 100, 100, 60, 70, bottomRight); }},
		{"res:drawSprite('ball', 100, 100, 'BOTTOM', 'RIGHT', 60, 70)",
			[&] { res.drawSprite("ball", 100, 100, 60, 70, bottomRight); }},
		{"res.drawCompoSprite('pair', 10, 10)", [&] { res.drawSprite("pair", 10, 10, pivot); }},
		{"res.drawCompoSprite('ball', 10, 10)", [&] { res.drawSprite("ball", 10, 10, pivot); }},
		{"res.drawSprite('pair', 10, 10, 'TOP', 'LEFT', 500, 500)", [&] { res.drawSprite("pair", 10, 10, Anchor()); }},
		{"res.drawSprite('nothing', 10, 10)", [] {}},
	};
	for (const Case& c : cases)
	{
		// The expected quads are made through the same context, before the list is emptied for the
		// script's call.
		const std::vector<fixture::DrawnQuad> expected = nativeQuads(c.native);
		context.quads.clear();
		run(c.call);
		expectSameQuads(expected, context.quads, c.call);
		context.quads.clear();
	}

	// The pivot lands on the point.
	run("res.drawSprite('ball', 100, 100)");
	ASSERT_EQ(1u, context.quads.size());
	// The left edge is 100 - 15 = 85 and the top 100 - 20 = 80.
	EXPECT_FLOAT_EQ(85, context.quads[0].x);
	EXPECT_FLOAT_EQ(80, context.quads[0].y);

	// Both messages follow from how the form of the call is told. With 'ball' alone there is no
	// number at position 2, so the name is looked for there, as in a colon call. '5' can be read
	// as a number, so the next call passes for a dot call and the table turns up where the name
	// belongs.
	EXPECT_TRUE(
		startsWith(failure<lua::LuaException>("res.drawSprite('ball')"), "Excepted type STRING at stack position 2"));
	EXPECT_TRUE(startsWith(failure<lua::LuaException>("res:drawSprite('5', 1, 2)"),
		"Excepted type STRING at stack position 1 but found TABLE"));
	EXPECT_EQ("Invalid anchor: MIDDLE", failure<lang::Exception>("res.drawSprite('ball', 1, 2, 'MIDDLE')"));
}

TEST_F(LuaResourcesTest, DrawStringAnchorsTopLeftUnlessToldAndNeedsAFont)
{
	// This has to run before a font is chosen below. The font is checked ahead of the text: no set
	// 'S' is loaded, yet the message is about the font.
	EXPECT_EQ(
		"No font is set while trying to draw string", failure<lang::Exception>("res.drawString('S', 'AB', 1, 2)"));
	EXPECT_EQ("No font is set while trying to get string width", failure<lang::Exception>("res.getStringWidth('AB')"));

	// 'A' is 10 wide and reaches 20 up and 5 down; 'B' is 8 wide and stands on the baseline.
	// Leading is 30 and tracking 2.
	fixture::writeFont("font.fnt", 30, 2, {{65, 0, 0, 10, 25, 20}, {66, 10, 0, 8, 8, 8}});
	fixture::writeTextSet("TEXTS.dat", {"en_EN"}, {"GREETING"}, {{"BA"}});
	run("res.createBitmapFont('font.fnt'); res.useFont('font'); res.createTextGroupSet('TEXTS.dat'); "
		"res.loadLocale('TEXTS', 'en_EN')");

	struct Case
	{
		const char* call;
		Anchor anchor;
	};
	// Text starts from TOP and LEFT, unlike sprites, which start from the pivot. A single 'RIGHT'
	// therefore keeps TOP.
	const Case cases[] = {
		{"res.drawString('TEXTS', 'GREETING', 50, 60)", Anchor(Anchor::TOP, Anchor::LEFT)},
		{"res.drawString('TEXTS', 'GREETING', 50, 60, 'RIGHT')", Anchor(Anchor::TOP, Anchor::RIGHT)},
		{"res.drawString('TEXTS', 'GREETING', 50, 60, 'BASELINE', 'HCENTER')",
			Anchor(Anchor::BASELINE, Anchor::HCENTER)},
	};
	for (const Case& c : cases)
	{
		const std::vector<fixture::DrawnQuad> expected =
			nativeQuads([&] { res.drawString("TEXTS", "GREETING", 50, 60, c.anchor); });
		context.quads.clear();
		run(c.call);
		expectSameQuads(expected, context.quads, c.call);
		context.quads.clear();
	}

	run("s = res.getString('TEXTS', 'GREETING'); u = res.getString('NOSET', 'ID'); w = res.getStringWidth('AB')\n"
		"h = res.getFontHeight(); a = res.getFontMaxAscending(); d = res.getFontMaxDescending()\n"
		"l = res.getFontLeading(); t = res.getFontTracking(); loc = res.getLocale()");
	EXPECT_EQ("BA", string("s"));
	// With an unknown set the text ID itself comes back, so the gap shows on screen instead of
	// stopping the script.
	EXPECT_EQ("ID", string("u"));
	// 10 + 2 + 8, with tracking only between the two characters.
	EXPECT_EQ(20, number("w"));
	// The height is ascending plus descending, 20 + 5, and not the leading of 30.
	EXPECT_EQ(25, number("h"));
	EXPECT_EQ(20, number("a"));
	EXPECT_EQ(5, number("d"));
	EXPECT_EQ(30, number("l"));
	EXPECT_EQ(2, number("t"));
	EXPECT_EQ("en_EN", string("loc"));
	// A locale can be selected even though the loaded set has only en_EN.
	run("res.useLocale('fi_FI'); loc = res.getLocale()");
	EXPECT_EQ("fi_FI", string("loc"));

	// Unlike the draw and bounds functions, useFont has no colon form, so the table is refused at
	// position 1.
	EXPECT_TRUE(startsWith(
		failure<lua::LuaException>("res:useFont('font')"), "Excepted type STRING at stack position 1 but found TABLE"));
	EXPECT_TRUE(
		startsWith(failure<lua::LuaException>("res.getString('TEXTS')"), "Excepted type STRING at stack position 2"));
}

TEST_F(LuaResourcesTest, SetClipRectTruncatesEdgesAfterSumming)
{
	// The rectangle is kept as edges. The right one is 0.5 + 10.7 = 11.2, cut to 11, and the
	// bottom one 0.5 + 10.2 = 10.7, cut to 10; truncating before the sum would give a right edge
	// of 10.
	run("res.setClipRect(0.5, 0.5, 10.7, 10.2)");
	EXPECT_EQ(gr::Rect(0, 0, 11, 10), context.state2D.clipRect);
	// Truncation goes toward zero: the left edge -1.5 becomes -1 and the right one -1.5 + 3 = 1.5
	// becomes 1.
	run("res.setClipRect(-1.5, 2, 3, 1e30)");
	EXPECT_EQ(gr::Rect(-1, 2, 1, 2147483647), res.getClipRect()) << "beyond the int range the edge stops at its end";
}

TEST(LuaResourcesClipTest, AClipRectToMinusInfinityReachesGLInsideTheIntRange)
{
	// A script's clip rectangle of height minus infinity, applied by the next clear of a real context.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> egl = gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, [] {});
	lua::LuaState state;
	game::LuaResources lres(&state, egl);
	// In Lua -1/0 is minus infinity. The right edge 16 - 18 = -2 also lies left of the left edge,
	// so both sizes are negative.
	const std::string code = "res.setClipRect(16, 0, -18, -1/0)";
	io::ByteArrayInputStream in(code.data(), static_cast<int>(code.size()));
	state.compile(&in, static_cast<int>(code.size()), "test.lua", nullptr);
	// Drops the calls recorded so far, so that only those of the clear are compared.
	gl.clear();
	egl->clear(0xFF000000u, true, false, false);
	// GL counts y upward from the bottom, and taking the lowest int from the height 480 would
	// overflow. The expected y is held at 1000000000 instead, and the negative sizes become 0.
	EXPECT_EQ(gl.calls({"glScissor"}), std::vector<std::string>{GLText::glScissor(16, 1000000000, 0, 0)});
}

TEST_F(LuaResourcesTest, BoundsAndPivotsOfSpritesAndComposites)
{
	run("res.createSpriteSheet('menu.res'); res.createCompoSpriteSet('compos.res')\n"
		"w, h = res.getSpriteBounds('box'); px, py = res:getSpritePivot('box')\n"
		"l, t, r, b = res.getCompoSpriteBounds('box')\n"
		"cl, ct, cr, cb = res:getCompoSpriteBounds('pair')\n"
		"zw, zh = res.getSpriteBounds('nothing'); zl, zt, zr, zb = res.getCompoSpriteBounds('nothing')");
	EXPECT_EQ(10, number("w"));
	EXPECT_EQ(20, number("h"));
	EXPECT_EQ(4, number("px"));
	EXPECT_EQ(5, number("py"));
	// The bounds are edges relative to the pivot: -4 and -5, then 10 - 4 = 6 and 20 - 5 = 15. A
	// plain sprite is accepted as well as a composite.
	EXPECT_EQ(-4, number("l"));
	EXPECT_EQ(-5, number("t"));
	EXPECT_EQ(6, number("r"));
	EXPECT_EQ(15, number("b"));

	const game::CompoSprite* pair = res.getCompoSprite("pair");
	ASSERT_NE(nullptr, pair);
	// "ball" spans -15 to 15 and -20 to 20; "box" at 40, -3 spans 36 to 46 and -8 to 12. The edges
	// are thus -15, -20, 46 and 20.
	EXPECT_EQ(-pair->getPivotX(), number("cl"));
	EXPECT_EQ(-pair->getPivotY(), number("ct"));
	EXPECT_EQ(pair->getWidth() - pair->getPivotX(), number("cr"));
	EXPECT_EQ(pair->getHeight() - pair->getPivotY(), number("cb"));
	// An unknown name gives zeros, not nil, so a script can calculate with the results.
	for (const char* zero : {"zw", "zh", "zl", "zt", "zr", "zb"})
		EXPECT_EQ(0, number(zero)) << zero;
}

TEST_F(LuaResourcesTest, CompositeDataListsThePartsInOrder)
{
	// Each entry is a list of name, x and y. 'ball' is a plain sprite and has no parts, but still
	// yields a table, which pairs can walk.
	run("res.createSpriteSheet('menu.res'); res.createCompoSpriteSet('compos.res')\n"
		"d = res.getCompoSpriteData('pair')\n"
		"text = #d .. ':' .. d[1][1] .. ',' .. d[1][2] .. ',' .. d[1][3] .. ';' .. d[2][1] .. ',' .. d[2][2] .. ',' .. "
		"d[2][3]\n"
		"empty = 0; for k in pairs(res.getCompoSpriteData('ball')) do empty = empty + 1 end");
	EXPECT_EQ("2:ball,0,0;box,40,-3", string("text"));
	EXPECT_EQ(0, number("empty"));
}

TEST_F(LuaResourcesTest, UnknownSpriteAndFontNamesAreNamedInTheDebugLogOnce)
{
	fixture::writeFont("font.fnt", 30, 2, {{65, 0, 0, 10, 25, 20}});
	run("res.createSpriteSheet('menu.res'); res.createCompoSpriteSet('compos.res'); res.createBitmapFont('font.fnt')");
	// Capturing starts before the log is switched on, so no line escapes the comparison.
	testing::internal::CaptureStderr();
	lang::Debug::setEnabled(true);
	// The loop repeats each call, yet a function reports a name once. 'bal' appears under three
	// functions because each reports for itself, and drawCompoSprite reports as res.drawSprite.
	// The useFont message depends on the state: at first no font is selected, while the later
	// 'big' leaves "font" current.
	run("res.useFont('font.font')\n"
		"for i = 1, 2 do\n"
		"  res.drawSprite('ball', 1, 2); res.drawSprite('bal', 1, 2); res:drawCompoSprite('pair', 1, 2)\n"
		"  res.drawCompoSprite('pear', 1, 2); res.getSpriteBounds('bal'); res:getSpritePivot('bal')\n"
		"  res.getCompoSpriteBounds('pear'); res.getCompoSpriteData('ball')\n"
		"end\n"
		"res.useFont('font'); res.useFont('big'); res.useFont('font')");
	// The switch is global and would otherwise stay on for later tests.
	lang::Debug::setEnabled(false);
	EXPECT_EQ("res.useFont: no font \"font.font\" is loaded; a font is known by its file's base name, as \"title\" "
			  "for fonts/title.font; no font is selected\n"
			  "res.drawSprite: no sprite or composite sprite \"bal\" is loaded; nothing is drawn\n"
			  "res.drawSprite: no sprite or composite sprite \"pear\" is loaded; nothing is drawn\n"
			  "res.getSpriteBounds: no sprite or composite sprite \"bal\" is loaded; the bounds are 0, 0\n"
			  "res.getSpritePivot: no sprite or composite sprite \"bal\" is loaded; the pivot is 0, 0\n"
			  "res.getCompoSpriteBounds: no sprite or composite sprite \"pear\" is loaded; the bounds are 0, 0, 0, 0\n"
			  "res.getCompoSpriteData: no composite sprite \"ball\" is loaded; the table is empty\n"
			  "res.useFont: no font \"big\" is loaded; a font is known by its file's base name, as \"title\" for "
			  "fonts/title.font; the current font stays \"font\"\n",
		testing::internal::GetCapturedStderr());
	EXPECT_EQ(lang::String("font"), res.getCurrentFontName());

	// Without the debug log nothing is written.
	testing::internal::CaptureStderr();
	// 'other' has not been reported before, so the silence comes from the switch and not from the
	// once-only rule.
	run("res.drawSprite('other', 1, 2); res.useFont('other')");
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(LuaResourcesTest, AudioFunctionsPlayOnTheRegistrysOutput)
{
	// Without an output the volume reads 0, and setting it is ignored without an error; only
	// starting the output throws.
	run("v = res.getTrackVolume(2); res.setTrackVolume(0.5, 2); playing = res.isAudioPlaying('tone')\n"
		"device = res.hasAudioDevice()");
	EXPECT_EQ(0, number("v"));
	EXPECT_FALSE(state.globals().getBoolean("device")) << "no output, no device";
	EXPECT_FALSE(state.globals().getBoolean("playing"));
	EXPECT_EQ(0.f, lres.getMasterVolume());
	EXPECT_EQ("Trying to start audio output but no audio output has been created",
		failure<lang::Exception>("res.startAudioOutput()"));

	fixture::writeResourceFile("tone.wav", fixture::wavFile(std::vector<int>(2000, 1000)));
	// A fractional track number is truncated: the volume set on 2.9 is read back from track 2.
	run("res.createAudioOutput(2, 16, 44100.9); res.createAudioInput(1, 16, 22050); res.startAudioInput(); "
		"res.stopAudioInput()\n"
		"res.setTrackVolume(0.5, 2.9); v = res.getTrackVolume(2)\n"
		"res.setMasterVolume(0.25)\n"
		"r = res.startAudioOutput()\n"
		"res.createAudio('tone.wav', 'streamed')\n"
		"res.createAudio('tone.wav', 'decoded', false)");
	ASSERT_NE(nullptr, res.getAudioOutput());
	run("device = res.hasAudioDevice()");
	// Compared with the registry's own answer, because the machine running the test may have no
	// audio device.
	EXPECT_EQ(res.getAudioOutput()->hasDevice(), state.globals().getBoolean("device"));
	EXPECT_EQ(0.5f, number("v"));
	EXPECT_EQ(0.25f, lres.getMasterVolume());
	run("rtype = type(r)");
	EXPECT_EQ("nil", string("rtype")) << "no result is pushed";
	// A streamed clip keeps its file open, while a decoded one is read and closed, so one open
	// handle means that only the first clip streams.
	EXPECT_EQ(1, fixture::openCount(fixture::resourceTestFolder() + "/tone.wav")) << "two arguments stream the clip";
	EXPECT_TRUE(startsWith(
		failure<lua::LuaException>("res.createAudio('tone.wav')"), "Excepted type STRING at stack position 2"));
	// The third argument must be a boolean here, whereas the reload flag of createSpriteSheet
	// accepts a 1 and takes it as not true.
	EXPECT_TRUE(startsWith(failure<lua::LuaException>("res.createAudio('tone.wav', 'x', 1)"),
		"Excepted type BOOLEAN at stack position 3"));

	// The name alone plays on track 0: with its limit at 0 nothing plays there.
	res.getAudioOutput()->setClipCountLimit(0, 0);
	// The second call goes to track 1, out of reach of the limit on track 0. A refused clip and an
	// unknown one both give -1 instead of an error. isAudioPlaying takes an id or a name and
	// answers false for nil.
	run("refused = res.playAudio('decoded'); id = res.playAudio('decoded', 1, true, 1.7)\n"
		"unknown = res.playAudio('nothing')\n"
		"byId = res.isAudioPlaying(id); byName = res.isAudioPlaying('decoded'); byNil = res.isAudioPlaying(nil)");
	EXPECT_EQ(-1, number("refused"));
	EXPECT_EQ(-1, number("unknown"));
	const int id = static_cast<int>(number("id"));
	// Fatal, because the checks that follow need a playing clip.
	ASSERT_GE(id, 0);
	EXPECT_TRUE(res.isAudioPlaying(id));
	EXPECT_TRUE(state.globals().getBoolean("byId"));
	EXPECT_TRUE(state.globals().getBoolean("byName"));
	EXPECT_FALSE(state.globals().getBoolean("byNil"));
	// A string that reads as a number is treated as an id and then refused for its type, so it is
	// not looked up as a clip name.
	EXPECT_TRUE(
		startsWith(failure<lua::LuaException>("res.isAudioPlaying('5')"), "Excepted type NUMBER at stack position 1"));

	// Stopping by name also ends the playback that was started under this id, and asking about the
	// old id is still allowed.
	run("res.stopAudio('decoded'); after = res.isAudioPlaying(id)");
	EXPECT_FALSE(state.globals().getBoolean("after"));
	run("id = res.playAudio('decoded', 1, true, 1); res.stopAllAudio(); after = res.isAudioPlaying(id); "
		"res.stopAudioOutput()");
	EXPECT_FALSE(state.globals().getBoolean("after"));
}

TEST_F(LuaResourcesTest, OpenUrlAnswersTheSystemsAnswer)
{
	// While this object lives it stands in for the system's handler, so no browser or mail program
	// is started.
	AnsweringUrlOpener opener;
	run("ok = res.openURL('https://example.com/')");
	EXPECT_TRUE(state.globals().getBoolean("ok"));
	opener.answer = false;
	run("ok = res.openURL('mailto:someone@example.com')");
	EXPECT_FALSE(state.globals().getBoolean("ok"));
	// The address is recorded whatever the answer, so the refused one is listed too, in call
	// order.
	EXPECT_EQ((std::vector<std::string>{"https://example.com/", "mailto:someone@example.com"}), opener.opened);
}

} // namespace
