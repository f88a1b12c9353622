#include <script/GameLua.h>
#include <framework/App.h>
#include <framework/OSInterface.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cmath>

namespace
{

/** A coordinate of the news page in points: truncated toward zero; not a number or far off screen is refused. */
int pagePoints(float value)
{
	if (!std::isfinite(value) || std::fabs(value) > 32000.f)
		lang::throwError(
			lang::Exception(lang::Format("createMektaNews: {0} is not a screen position or size in points", value)));
	return int(value);
}

} // namespace

void GameLua::createMektaNews(float x, float y, float width, float height)
{
	const int left = pagePoints(x);
	const int top = pagePoints(y);
	const int w = pagePoints(width);
	const int h = pagePoints(height);
	if (m_newsView != nullptr)
		return;
	// The web view takes the height before the width.
	m_newsView = new pf::WebView(left, top, h, w);
	m_newsView->setObserver(this);
}

void GameLua::destroyMektaNews() { m_newsView = nullptr; }

void GameLua::loadMektaNewsContent(lang::String url)
{
	if (m_newsView == nullptr)
		return;
	setBoolean("mektaNewsURLIsLoaded", false);
	m_newsView->loadUrl(url);
}

void GameLua::reloadMektaNewsContent()
{
	if (m_newsView == nullptr)
		return;
	setBoolean("mektaNewsURLIsLoaded", false);
	m_newsView->reload();
}

void GameLua::showMektaNews()
{
	if (m_newsView == nullptr)
		return;
	m_newsView->show();
	setBoolean("mektaNewsIsShown", true);
}

void GameLua::hideMektaNews()
{
	if (m_newsView == nullptr)
		return;
	m_newsView->hide();
	setBoolean("mektaNewsIsShown", false);
}

void GameLua::playVideo(lang::String file)
{
	const lang::String path = m_app->path(file);
	// No frame may run while the video plays; the player's end notice resumes them.
	if (m_videoPlayer->playFullscreen(path, this) && m_app->osInterface() != nullptr)
		m_app->osInterface()->stopUpdate();
}
