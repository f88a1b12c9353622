/*
 * Passes the scripts' news-page and video calls to the two objects that do the work, and hands the
 * web view's events on to the news page. Little happens on the way: the page's position and size
 * are checked and made whole numbers, and a video's file name goes through the app's path
 * function. The other arguments go through as they came.
 */
#include <script/GameLua.h>
#include <online/news/NewsPage.h>
#include <online/news/VideoPlayback.h>
#include <framework/App.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cmath>

namespace
{

/** A coordinate of the news page in points: truncated toward zero; not a number or far off screen is refused. */
int pagePoints(float value)
{
	// Not-a-number needs the first test, because it compares false with 32000 and would slip past
	// the second into a conversion that is undefined for it. 32000 itself passes, and -12.7
	// becomes -12.
	if (!std::isfinite(value) || std::fabs(value) > 32000.f)
		lang::throwError(
			lang::Exception(lang::Format("createMektaNews: {0} is not a screen position or size in points", value)));
	return int(value);
}

} // namespace

void GameLua::createMektaNews(float x, float y, float width, float height)
{
	// All four values are converted before the page is created, so a refused one throws with the
	// page untouched.
	const int left = pagePoints(x);
	const int top = pagePoints(y);
	const int w = pagePoints(width);
	const int h = pagePoints(height);
	m_news->create(left, top, w, h);
}

void GameLua::destroyMektaNews() { m_news->destroy(); }

void GameLua::loadMektaNewsContent(lang::String url) { m_news->load(url); }

void GameLua::reloadMektaNewsContent() { m_news->reload(); }

void GameLua::showMektaNews() { m_news->show(); }

void GameLua::hideMektaNews() { m_news->hide(); }

void GameLua::playVideo(lang::String file) { m_video->play(m_app->path(file)); }

void GameLua::videoPlayEnded() { m_video->videoPlayEnded(); }

void GameLua::onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView* view)
{
	m_news->onUrlLoadCompleted(ok, title, view);
}

int GameLua::onLinkClicked(const lang::String& url, pf::WebView* view) { return m_news->onLinkClicked(url, view); }

void GameLua::callLuaFunction(const lang::String& name) { m_news->callLuaFunction(name); }
