/*
 * Checks the in-game web view against a page engine without a display. Calls on WebView go through
 * its controller to the scripted engine, which records them, while the test plays the page and its
 * user through the engine's client calls and reads what reaches the observer. Covered are the
 * layout for each orientation, load reports, link clicks and calls from the page into the game.
 * The engine factory and current orientation are global and must be set before a view is made.
 */
#include "RecordingUrlOpener.h"
#include "ScriptedWebEngine.h"
#include <gtest/gtest.h>
#include <pf/WebView.h>
#include <pf/WebViewImpl.h>
#include <pf/WebViewObserver.h>
#include <pf/WebViewOrientationDispatcher.h>
#include <string>
#include <vector>

namespace
{

struct RecordingObserver : pf::WebViewObserver
{
	std::vector<std::string> log;
	// 1 lets the view follow a clicked link; tests that need another answer change it before
	// clicking.
	int linkAnswer = 1;

	void onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView* view) override
	{
		// The suffix appears only if the reported view is not the one the observer was attached
		// to, so the plain texts expected below check that too.
		log.push_back(std::string(ok ? "completed '" : "failed '") + title.c_str() + "'" +
			(view == m_webView ? "" : " (other view)"));
	}
	int onLinkClicked(const lang::String& url, pf::WebView* view) override
	{
		log.push_back(std::string("link ") + url.c_str());
		return linkAnswer;
	}
	void callLuaFunction(const lang::String& name) override { log.push_back(std::string("call ") + name.c_str()); }
};

class WebViewTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Views take their engine from this factory when constructed; the cast in engine() relies
		// on it.
		pf::WebEngine::setFactory(ScriptedWebEngine::create);
		gCurrentOrientation = 3;
	}
	void TearDown() override
	{
		pf::WebEngine::setFactory(nullptr);
		gCurrentOrientation = 3;
	}

	static ScriptedWebEngine& engine(pf::WebView& view)
	{
		return *static_cast<ScriptedWebEngine*>(view.impl()->controller()->webView());
	}

	/** The page's rectangle on the upright screen. */
	static pf::PageRect onScreen(pf::WebView& view)
	{
		// The frame is given in landscape coordinates; applying the transform gives the place the
		// user sees on the 320 by 480 upright screen.
		const ScriptedWebEngine& e = engine(view);
		return e.transform.transformFrame(e.frame);
	}
};

void expectRect(const pf::PageRect& expected, const pf::PageRect& actual)
{
	EXPECT_FLOAT_EQ(expected.x, actual.x);
	EXPECT_FLOAT_EQ(expected.y, actual.y);
	EXPECT_FLOAT_EQ(expected.width, actual.width);
	EXPECT_FLOAT_EQ(expected.height, actual.height);
}

} // namespace

// The page's right edge lies at X = 10 + 200 = 210, so on the upright screen its top is at 480 -
// 210 = 270, and width and height change places.
TEST_F(WebViewTest, PageIsLaidOutInvisibleAndTurnedForTheCurrentOrientation)
{
	pf::WebView view(10, 20, 300, 200);
	ScriptedWebEngine& e = engine(view);
	// The third argument is the height, the fourth the width.
	expectRect({10, 20, 200, 300}, e.frame);
	// A new view stays hidden until show() is called.
	EXPECT_EQ(0, e.alpha);
	// Orientation 3: landscape point (X, Y) lies at (Y, 480 - X) of the upright screen.
	expectRect({20, 270, 300, 200}, onScreen(view));
	EXPECT_EQ(&e, view.impl()->controller()->webView());
}

TEST_F(WebViewTest, OrientationChangesTurnEveryViewInCreationOrderAndOthersLeaveItAsItIs)
{
	// With orientation 0 a new view gets no transform at all, which the check below on the first
	// view confirms.
	gCurrentOrientation = 0;
	lang::Ptr<pf::WebView> first(new pf::WebView(10, 20, 300, 200));
	pf::WebView second(0, 0, 100, 50);
	EXPECT_FALSE(engine(*first).transformed);

	// Orientation 1 puts landscape point (X, Y) at (320 - Y, X). The first view's lower edge is Y
	// = 20 + 300 = 320, so its x becomes 0; the second's is 100, which gives 220.
	gOrientationObserver->onOrientationChanged(gr::Context::ORIENTATION_1);
	expectRect({0, 10, 300, 200}, onScreen(*first));
	expectRect({220, 0, 100, 50}, onScreen(second));

	for (gr::Context::OrientationType o : {gr::Context::ORIENTATION_0, gr::Context::ORIENTATION_2})
	{
		// Orientations 0 and 2 have no turn of their own, so the view keeps the one from
		// orientation 1.
		gOrientationObserver->onOrientationChanged(o);
		expectRect({0, 10, 300, 200}, onScreen(*first));
	}

	const auto& observers = pf::gWebViewOrientationDispatcher.observers();
	ASSERT_EQ(2, observers.size());
	EXPECT_EQ(static_cast<pf::OrientationObserver*>(first->impl()), observers[0]);
	// Dropping the only reference destroys the view, which takes its entry out of the dispatcher;
	// the second view moves up to index 0.
	first = nullptr;
	ASSERT_EQ(1, observers.size());
	EXPECT_EQ(static_cast<pf::OrientationObserver*>(second.impl()), observers[0]);
	gOrientationObserver->onOrientationChanged(gr::Context::ORIENTATION_3);
	// The turn still reaches the remaining view: its right edge is X = 50, so y = 480 - 50 = 430.
	expectRect({0, 430, 100, 50}, onScreen(second));
}

TEST_F(WebViewTest, ShowFadesInAndHideIsImmediate)
{
	pf::WebView view(0, 0, 100, 100);
	view.show();
	EXPECT_EQ(1, engine(view).alpha);
	EXPECT_FLOAT_EQ(0.5f, engine(view).alphaSeconds);
	view.hide();
	EXPECT_EQ(0, engine(view).alpha);
	// Zero seconds means the change is not animated.
	EXPECT_EQ(0, engine(view).alphaSeconds);
}

TEST_F(WebViewTest, FinishedLoadsInjectTheBridgeAndReportTheTitle)
{
	pf::WebView view(0, 0, 100, 100);
	RecordingObserver observer;
	view.setObserver(&observer);
	EXPECT_EQ(&view, observer.m_webView);
	// Null is ignored: the observer set before stays attached.
	view.setObserver(nullptr);
	EXPECT_EQ(&observer, view.impl()->controller()->webViewObserver());

	ScriptedWebEngine& e = engine(view);
	view.loadUrl("https://news.example.com/");
	view.reload();
	EXPECT_EQ((std::vector<std::string>{"load https://news.example.com/", "reload"}), e.requests);
	// The engine only recorded the requests above, so the test must play the finished load itself.
	// The script is injected after each finished load because a new page starts without it.
	e.showPage("https://news.example.com/", "Mekta News [hjsdu]");
	ASSERT_EQ(1u, e.scripts.size());
	EXPECT_EQ(pf::VXWebViewController::INJECTED_SCRIPT, e.scripts[0]);
	EXPECT_EQ((std::vector<std::string>{"completed 'Mekta News [hjsdu]'"}), observer.log);
}

TEST_F(WebViewTest, FailedLoadsReportFalseExceptALoadCancelledByAnother)
{
	pf::WebView view(0, 0, 100, 100);
	RecordingObserver observer;
	view.setObserver(&observer);
	ScriptedWebEngine& e = engine(view);
	view.loadUrl("https://news.example.com/");
	e.showPage("https://news.example.com/", "Shown");
	// Removes the report of the finished load, so the log holds only the two failures.
	observer.log.clear();

	// The argument says whether the load was cancelled. A real failure reports false with an empty
	// title; a cancelled one is reported as completed with the title of the page still shown.
	e.client->didFailLoad(false);
	e.client->didFailLoad(true);
	EXPECT_EQ((std::vector<std::string>{"failed ''", "completed 'Shown'"}), observer.log);
}

TEST_F(WebViewTest, LinkClicksFollowTheObserversAnswerAndTheSchemeRule)
{
	const struct
	{
		// Answer 0 refuses the link, 2 sends it to the system browser and other values follow it
		// in the view. The scheme rule holds whatever the answer: a file link is not opened even
		// with 2. Without an observer, links that pass the rule are followed.
		bool observed;
		int answer;
		const char* url;
		bool followed;
		bool toBrowser;
	} cases[] = {
		{true, 0, "https://other.example.com/", false, false},
		{true, 1, "https://other.example.com/", true, false},
		{true, 7, "https://other.example.com/", true, false},
		{true, 2, "https://other.example.com/", false, true},
		{true, 2, "file:///etc/passwd", false, false},
		{true, 1, "javascript:alert(1)", false, false},
		{false, 0, "https://other.example.com/", true, false},
		{false, 0, "file:///etc/passwd", false, false},
	};
	for (const auto& c : cases)
	{
		// Made anew for each case, so its list holds only what this click opened.
		RecordingUrlOpener browser;
		pf::WebView view(0, 0, 100, 100);
		RecordingObserver observer;
		observer.linkAnswer = c.answer;
		if (c.observed)
			view.setObserver(&observer);
		EXPECT_EQ(c.followed, engine(view).clickLink(c.url)) << c.url << " " << c.answer;
		EXPECT_EQ(c.toBrowser ? std::vector<std::string>{c.url} : std::vector<std::string>{}, browser.opened) << c.url;
	}

	// Loads that are not link clicks (the page's own frames, redirects) are not the observer's.
	pf::WebView view(0, 0, 100, 100);
	RecordingObserver observer;
	view.setObserver(&observer);
	// The load is allowed, and the empty log shows that the observer was not asked.
	EXPECT_TRUE(engine(view).client->shouldStartLoad("https://ads.example.com/frame", pf::WebEngine::OTHER));
	EXPECT_TRUE(observer.log.empty());
}

TEST_F(WebViewTest, PageCallsReachTheObserverDecodedAndAreNeverLoaded)
{
	pf::WebView view(0, 0, 100, 100);
	RecordingObserver observer;
	view.setObserver(&observer);
	ScriptedWebEngine& e = engine(view);
	view.loadUrl("http://news.example.com/");
	// A redirect to https is still the page this view loaded.
	e.showPage("https://news.example.com/index.html", "News");
	observer.log.clear();

	// False means the hidden frame is not loaded, as the call was taken from its URL. The name
	// travels as "js-call:show%20news" and is decoded before the observer gets it.
	EXPECT_FALSE(e.pageCalls("show news"));
	EXPECT_FALSE(e.pageCalls("caf\xC3\xA9"));
	EXPECT_EQ((std::vector<std::string>{"call show news", "call caf\xC3\xA9"}), observer.log);
}

TEST_F(WebViewTest, PageCallsFromAnotherOriginOrWithoutObserverAreDropped)
{
	pf::WebView view(0, 0, 100, 100);
	ScriptedWebEngine& e = engine(view);
	view.loadUrl("https://news.example.com/");
	e.showPage("https://news.example.com/", "News");
	// With nobody to tell, the call is dropped, but the frame must still not load.
	EXPECT_FALSE(e.pageCalls("noObserver"));

	RecordingObserver observer;
	view.setObserver(&observer);
	// A followed link shows another site's page: its calls are not the game's business.
	ASSERT_TRUE(e.clickLink("https://evil.example.net/"));
	e.showPage("https://evil.example.net/", "Elsewhere");
	// Refused in the same way as an accepted call; only the log at the end shows that it was
	// dropped.
	EXPECT_FALSE(e.pageCalls("update"));
	// Back on the loaded site, calls are accepted again; a new load trusts its own site only.
	e.showPage("https://news.example.com/more", "News");
	EXPECT_FALSE(e.pageCalls("update"));
	// From here on the origin of this URL is the accepted one, in place of news.example.com.
	view.loadUrl("https://other.example.org/");
	e.showPage("https://other.example.org/", "Other");
	EXPECT_FALSE(e.pageCalls("again"));
	// "update" was called twice but is logged once, after the return to the loaded site;
	// "noObserver" does not appear at all.
	EXPECT_EQ((std::vector<std::string>{"link https://evil.example.net/", "completed 'Elsewhere'", "completed 'News'",
				  "call update", "completed 'Other'", "call again"}),
		observer.log);
}
