#include "GameAppTestSupport.h"
#include <mopt/pf/ScriptedWebEngine.h>
#include <pf/MoviePlayer.h>

using gametest::GameTest;

namespace
{

/** The page views made so far (the last is the news page's). */
std::vector<ScriptedWebEngine*> s_pages;
int s_pagesReleased = 0;

// Its destructor is how a test learns that the game let a page go, since s_pages holds plain
// pointers.
class CountedPage : public ScriptedWebEngine
{
public:
	~CountedPage() override { ++s_pagesReleased; }
};

// The returned pointer is the owning one; an entry of s_pages must not be used once its page is
// destroyed.
lang::Ptr<pf::WebEngine> makePage()
{
	s_pages.push_back(new CountedPage);
	return lang::Ptr<pf::WebEngine>(s_pages.back());
}

class NewsTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		// These variables outlive a single test, so each test starts them afresh.
		s_pages.clear();
		s_pagesReleased = 0;
		pf::WebEngine::setFactory(&makePage);
		makeGame();
	}
	void TearDown() override
	{
		GameTest::TearDown();
		pf::WebEngine::setFactory(nullptr);
	}

	/** The news page's state as the scripts see it: "shown/loaded", "-" for an absent field. */
	std::string fields()
	{
		// A field that is not a boolean reads "-", which keeps "never set" apart from false.
		auto field = [&](const char* name) {
			return game->isBoolean(name) ? (game->getBoolean(name) ? "true" : "false") : "-";
		};
		return std::string(field("mektaNewsIsShown")) + "/" + field("mektaNewsURLIsLoaded");
	}
};

} // namespace

TEST_F(NewsTest, WithoutANewsPageItsFunctionsDoNothing)
{
	run("showMektaNews() hideMektaNews() loadMektaNewsContent('http://news.example/') reloadMektaNewsContent() "
		"destroyMektaNews()");
	EXPECT_TRUE(s_pages.empty());
	EXPECT_EQ("-/-", fields());
}

TEST_F(NewsTest, OnePageWithTheScriptsRectangleShowsLoadsAndReportsTheNewsPage)
{
	// Fractions are cut off, not rounded: 10.9 becomes 10 and 300.7 becomes 300. The second call
	// changes nothing while a page exists.
	run("createMektaNews(10.9, 20.2, 300.7, 200.5) createMektaNews(0, 0, 50, 50)");
	ASSERT_EQ(1u, s_pages.size());
	ScriptedWebEngine& page = *s_pages[0];
	EXPECT_FLOAT_EQ(10.f, page.frame.x);
	EXPECT_FLOAT_EQ(20.f, page.frame.y);
	EXPECT_FLOAT_EQ(300.f, page.frame.width);
	EXPECT_FLOAT_EQ(200.f, page.frame.height);

	run("showMektaNews()");
	EXPECT_FLOAT_EQ(1.f, page.alpha);
	EXPECT_EQ("true/-", fields());

	// Only the page titled exactly as the news page counts as loaded.
	const struct
	{
		const char* title;
		const char* after;
	} cases[] = {
		{"Mekta News [hjsdu]", "true/true"},
		{"Mekta News", "true/false"},
		{"Mekta News [hjsdU]", "true/false"},
		{"Mekta News [hjsdu]", "true/true"},
	};
	// The good title comes both first and last, so a wrong title in between must not spoil a later
	// load.
	for (const auto& c : cases)
	{
		run("loadMektaNewsContent('http://news.example/')");
		// Starting a load clears the loaded field at once, before any page has arrived.
		EXPECT_EQ("true/false", fields());
		EXPECT_EQ("load http://news.example/", page.requests.back());
		page.showPage("http://news.example/", c.title);
		EXPECT_EQ(c.after, fields()) << c.title;
	}
	run("reloadMektaNewsContent()");
	EXPECT_EQ("reload", page.requests.back());
	EXPECT_EQ("true/false", fields());
	page.client->didFailLoad(false);
	EXPECT_EQ("true/false", fields());

	run("hideMektaNews()");
	// Hiding only makes the page transparent; it is released by destroyMektaNews further down.
	EXPECT_FLOAT_EQ(0.f, page.alpha);
	EXPECT_EQ("false/false", fields());

	// Destroyed, it may be made again.
	run("destroyMektaNews()");
	EXPECT_EQ(1, s_pagesReleased);
	run("createMektaNews(1, 2, 3, 4)");
	// s_pages counts pages ever made, so the destroyed one is included.
	EXPECT_EQ(2u, s_pages.size());
}

// The three calls pass a NaN, a finite number far too large for a screen position, and an
// infinity. Each must raise an exception whose message starts with the function's name, before any
// page is made.
TEST_F(NewsTest, NumbersThatAreNoPlaceOnTheScreenAreAScriptError)
{
	for (const char* call :
		{"createMektaNews(0/0, 0, 100, 100)", "createMektaNews(0, 1e30, 100, 100)", "createMektaNews(0, 0, 1/0, 100)"})
	{
		const std::string message = messageOf<lang::Exception>([&] { run(call); });
		EXPECT_EQ(0u, message.find("createMektaNews: ")) << call << ": " << message;
		EXPECT_TRUE(s_pages.empty()) << call;
	}
}

namespace
{

/** A playback that the test ends, as the movie would. */
class ScriptedMovie : public pf::MoviePlayer
{
public:
	pf::MoviePlayerListener* listener = nullptr;
	void setListener(pf::MoviePlayerListener* l) override { listener = l; }
	void present() override {}
	void dismiss() override {}
};

// Registers itself as the current platform for as long as it lives, so a test only has to declare
// one before the script plays a video.
class ScriptedMovies : public pf::MoviePlatform
{
public:
	std::vector<std::string> files;
	// The latest player, kept so that the test can reach its listener and end the playback.
	lang::Ptr<ScriptedMovie> movie;

	ScriptedMovies() { pf::MoviePlatform::setCurrent(this); }
	~ScriptedMovies() override { pf::MoviePlatform::setCurrent(nullptr); }

	lang::Ptr<pf::MoviePlayer> createPlayer(const lang::String& path) override
	{
		files.push_back(path.c_str());
		movie = new ScriptedMovie;
		return lang::Ptr<pf::MoviePlayer>(movie);
	}
	int contextOrientation() override { return 3; }
	void setStatusBarOrientation(int) override {}
};

} // namespace

TEST_F(GameTest, AVideoFromTheDataFolderPausesTheFramesUntilItEnds)
{
	gametest::DataRootOS os;
	// Replaces the fixture's app with one over the recording system object, so it needs the data
	// path again and the game is made after it.
	app.reset(new gametest::QuietApp(&os));
	app->setDataPath(dataDir.c_str());
	makeGame();
	ScriptedMovies movies;
	run("playVideo('intro.m4v')");
	EXPECT_EQ(std::vector<std::string>{dataDir + "/intro.m4v"}, movies.files);
	EXPECT_EQ(std::vector<std::string>{"stopUpdate"}, os.calls);
	ASSERT_NE(nullptr, movies.movie->listener);
	movies.movie->listener->playbackDidFinish();
	EXPECT_EQ((std::vector<std::string>{"stopUpdate", "startUpdate"}), os.calls);
	// Lets the game go while os and movies, both locals of this test, still exist.
	game = nullptr;
}
