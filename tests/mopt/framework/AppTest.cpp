/*
 * Checks the application base class on its own, with a stub OS interface in place of a controller.
 * The object under test registers itself as the single application when constructed, and
 * App::deleteApp() is what ends it, so the fixture creates one per test and never deletes its
 * pointer directly. The tests cover that life cycle, the touch list, the key table, the
 * configuration defaults and the building of data paths.
 */
#include "Fakes.h"
#include <framework/App.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <gtest/gtest.h>
#include <string>

using framework::App;
using framework::TouchEvent;
using fwtest::Log;
using fwtest::RecordingApp;
using fwtest::StubOS;

namespace
{

// Writes the touch list as "id@x " for each record in list order, so one string comparison checks
// order, ids and positions. The blank after the last record is part of the result, and y is left
// out.
std::string ids(const App& app)
{
	std::string s;
	for (int i = 0; i < app.touches().size(); ++i)
		s += std::to_string(app.touches()[i].id) + "@" + std::to_string(app.touches()[i].x) + " ";
	return s;
}

class AppTest : public ::testing::Test
{
protected:
	Log log;
	StubOS os{"/bundle/"};
	RecordingApp* app = nullptr;

	void SetUp() override { app = new RecordingApp(&os, &log); }
	// Also right for tests that have deleted the application themselves, since a second call does
	// nothing.
	void TearDown() override { App::deleteApp(); }
};

} // namespace

TEST_F(AppTest, IsTheSingletonUntilDeleted)
{
	EXPECT_EQ(App::get(), app);
	EXPECT_TRUE(App::initialized());
	EXPECT_FALSE(app->quitRequested());
	App::deleteApp();
	EXPECT_FALSE(App::initialized());
	EXPECT_EQ(App::get(), nullptr);
	App::deleteApp(); // nothing left to delete
}

TEST_F(AppTest, DeleteAppClearsTheAppDataRootsAfterTheDestructorRan)
{
	// The fixture's application goes first, because the probe below takes its place as the single
	// application.
	App::deleteApp();
	io::AppDataInputStream::setRootPath("/docs");
	io::AppDataOutputStream::setRootPath("/docs");
	std::string rootInDestructor;
	struct Probe : RecordingApp
	{
		std::string* seen;
		Probe(framework::OSInterface* os, Log* l, std::string* s) : RecordingApp(os, l), seen(s) {}
		// Reads the root while the object is being destroyed. It must still be set then, so that
		// an application can save its files from its destructor.
		~Probe() override { *seen = io::AppDataOutputStream::rootPath().c_str(); }
	};
	new Probe(&os, &log, &rootInDestructor);
	App::deleteApp();
	EXPECT_EQ(rootInDestructor, "/docs");
	EXPECT_STREQ(io::AppDataInputStream::rootPath().c_str(), "");
	EXPECT_STREQ(io::AppDataOutputStream::rootPath().c_str(), "");
}

TEST_F(AppTest, TouchListKeepsBeginOrderAndMatchesById)
{
	app->touchBegan(TouchEvent(1, 10, 0));
	app->touchBegan(TouchEvent(2, 20, 0));
	app->touchBegan(TouchEvent(3, 30, 0));
	EXPECT_EQ(app->touches().capacity(), 3); // 12-byte records: the first allocation holds three
	// Nothing has the id 9, so moving or ending it changes no record and adds none.
	app->touchMoved(TouchEvent(9, 99, 0));
	app->touchEnded(TouchEvent(9, 99, 0));
	EXPECT_EQ(ids(*app), "1@10 2@20 3@30 ");
	app->touchMoved(TouchEvent(3, 33, 5));
	// Removing the record in the middle keeps the order of the rest, and a new touch goes to the
	// end: 1 2 3 becomes 1 3, then 1 3 4.
	app->touchEnded(TouchEvent(2, 0, 0));
	app->touchBegan(TouchEvent(4, 40, 0));
	EXPECT_EQ(ids(*app), "1@10 3@33 4@40 ");
	EXPECT_EQ(app->touches()[1].y, 5);
}

TEST_F(AppTest, DuplicateIdsGiveTwoRecordsAndOneEndRemovesTheFirst)
{
	app->touchBegan(TouchEvent(5, 1, 0));
	app->touchBegan(TouchEvent(5, 2, 0));
	// Moving and ending both act on the first record with the id. The list goes from 5@1 5@2 to
	// 5@3 5@2 with the move, and to 5@2 with the end.
	app->touchMoved(TouchEvent(5, 3, 0));
	EXPECT_EQ(ids(*app), "5@3 5@2 ");
	app->touchEnded(TouchEvent(5, 0, 0));
	EXPECT_EQ(ids(*app), "5@2 ");
}

TEST_F(AppTest, ActivateClearsKeysAndTouchesEitherWay)
{
	for (bool active : {true, false})
	{
		app->setKeyDown(App::KEY_LBUTTON, true);
		app->setKeyDown(App::KEY_ALT, true);
		app->touchBegan(TouchEvent(1, 0, 0));
		app->touchBegan(TouchEvent(2, 0, 0));
		// The qualified name calls the base class's version directly and not the override in
		// RecordingApp.
		app->App::activate(active);
		EXPECT_FALSE(app->isKeyDown(App::KEY_LBUTTON));
		EXPECT_FALSE(app->isKeyDown(App::KEY_ALT));
		EXPECT_EQ(app->touches().size(), 0);
		// The list is emptied but keeps its memory, so the next touches need no new allocation.
		EXPECT_EQ(app->touches().capacity(), 3);
	}
	EXPECT_TRUE(app->App::activateAudio(false));
}

TEST_F(AppTest, KeyFlagsAndQuit)
{
	EXPECT_FALSE(app->isKeyDown(App::KEY_VOLUME_UP));
	app->setKeyDown(App::KEY_VOLUME_UP, true);
	EXPECT_TRUE(app->isKeyDown(App::KEY_VOLUME_UP));
	EXPECT_FALSE(app->isKeyDown(App::KEY_VOLUME_DOWN));
	// Codes outside the table are neither stored nor read.
	app->setKeyDown(App::KeyType(89), true);
	EXPECT_FALSE(app->isKeyDown(App::KeyType(89)));
	app->quit(7);
	EXPECT_TRUE(app->quitRequested());
	EXPECT_EQ(app->exitCode(), 7);
}

TEST(AppKeyNames, TableInCodeOrder)
{
	const struct
	{
		int code;
		const char* name;
	} cases[] = {
		{0, "NONE"},
		{1, "A"},
		{26, "Z"},
		{27, "PAGEDOWN"},
		{40, "ESCAPE"},
		{41, "F1"},
		{52, "F12"},
		{53, "LEFT"},
		{57, "LBUTTON"},
		{59, "RBUTTON"},
		{60, "0"},
		{69, "9"},
		{70, "MULTIPLY"},
		{81, "SEND"},
		{82, "VOLUME_UP"},
		{83, "VOLUME_DOWN"},
		{86, "KEY_BACK"},
		{87, "KEY_MENU"},
		{88, "KEY_ALT"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(App::toString(App::KeyType(c.code)), c.name) << c.code;
	EXPECT_EQ(App::KEY_COUNT, 89);
	// Code 89 is one past the last key. It has no name, and callers get a null pointer rather than
	// an empty string.
	EXPECT_EQ(App::toString(App::KeyType(89)), nullptr);
}

TEST(AppConfiguration, Defaults)
{
	const App::Configuration c;
	EXPECT_STREQ(c.name.c_str(), "");
	EXPECT_EQ(c.width, 0);
	EXPECT_EQ(c.height, 0);
	EXPECT_EQ(c.bits, 16);
	EXPECT_TRUE(c.fullscreen);
	EXPECT_TRUE(c.showCursor);
	EXPECT_FALSE(c.depthbuffer);
	EXPECT_FALSE(c.stencilbuffer);
	EXPECT_FALSE(c.captureMouse);
	EXPECT_EQ(c.iconResourceID, 0);
	EXPECT_EQ(c.usedShaders, nullptr);
	EXPECT_EQ(c.usedParticles, nullptr);
	EXPECT_EQ(c.idleTime, 1);
	EXPECT_FALSE(c.debugMemoryAllocs);
	EXPECT_EQ(c.orientation, 0);
	EXPECT_STREQ(c.dbusInterface.c_str(), "");
	EXPECT_EQ(c.framerate, 60);
	EXPECT_STREQ(c.publisher.c_str(), "");
	EXPECT_STREQ(c.product.c_str(), "");
	EXPECT_EQ(c.renderer.size(), 0);
	EXPECT_FALSE(c.singleton);
}

TEST_F(AppTest, PathJoinsDefaultDataPathDataFolderAndName)
{
	// With no data folder set, the name follows the default data path directly, and the slash that
	// already ends "/bundle/" is not doubled.
	EXPECT_STREQ(app->path("a.lua").c_str(), "/bundle/a.lua");
	app->setDataPath("data_iphone");
	const struct
	{
		const char* name;
		const char* path;
	} cases[] = {
		{"bundleIndex.idx", "/bundle/data_iphone/bundleIndex.idx"},
		{"", "/bundle/data_iphone/"},
		{"/scripts/../levels\\a.lua", "/bundle/data_iphone/levels/a.lua"},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(app->path(c.name).c_str(), c.path) << c.name;
	// The default data path is asked for on every call, so a change shows at once without setting
	// the data folder again.
	os.dataPath = "/other";
	EXPECT_STREQ(app->path("x").c_str(), "/other/data_iphone/x");
}

TEST_F(AppTest, PathTakesTheDefaultDataPathAsItIsNamed)
{
	// The user's folder may hold ".." or end in "." in its own name: no step up or aside.
	app->setDataPath("data_iphone");
	const struct
	{
		const char* root;
		const char* name;
		const char* path;
	} cases[] = {
		{"/d/ap..x", "x.lua", "/d/ap..x/data_iphone/x.lua"},
		{"/d/dot./", "x.lua", "/d/dot./data_iphone/x.lua"},
		{"/d/dot.", "", "/d/dot./data_iphone/"},
		{"/d/ap..x", "a../b", "/d/ap..x/data_iphone/b"},
		{"/d/ap..x", "../b", "/d/ap..x/data_iphone/../b"},
	};
	for (const auto& c : cases)
	{
		os.dataPath = c.root;
		EXPECT_STREQ(app->path(c.name).c_str(), c.path) << c.root << " + " << c.name;
	}
}

// A name of 300 characters is too long for a path name, and path() lets that failure through to
// its caller instead of cutting the name.
TEST_F(AppTest, PathFailsAsPathNamesFail) { EXPECT_ANY_THROW(app->path(std::string(300, 'a').c_str())); }
