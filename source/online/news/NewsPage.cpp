/*
 * Drives a web view that exists from create to destroy and mirrors its state in two fields of the
 * game table. The calls set the shown field directly, while the loaded field waits for the view's
 * callback.
 */
#include <online/news/NewsPage.h>
#include <lua/LuaTable.h>

NewsPage::NewsPage(lua::LuaTable& game) : m_game(game) {}

NewsPage::~NewsPage() {}

void NewsPage::create(int left, int top, int width, int height)
{
	if (m_newsView != nullptr)
		return;
	// The web view takes the height before the width.
	m_newsView = new pf::WebView(left, top, height, width);
	m_newsView->setObserver(this);
}

void NewsPage::destroy() { m_newsView = nullptr; }

void NewsPage::load(const lang::String& url)
{
	if (m_newsView == nullptr)
		return;
	// Lowered before loading starts, so that the previous page's true does not stand for the new
	// one.
	m_game.setBoolean("mektaNewsURLIsLoaded", false);
	m_newsView->loadUrl(url);
}

void NewsPage::reload()
{
	if (m_newsView == nullptr)
		return;
	m_game.setBoolean("mektaNewsURLIsLoaded", false);
	m_newsView->reload();
}

void NewsPage::show()
{
	if (m_newsView == nullptr)
		return;
	m_newsView->show();
	m_game.setBoolean("mektaNewsIsShown", true);
}

void NewsPage::hide()
{
	if (m_newsView == nullptr)
		return;
	m_newsView->hide();
	m_game.setBoolean("mektaNewsIsShown", false);
}

void NewsPage::onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView*)
{
	// A load that succeeds under another title still sets the field to false.
	m_game.setBoolean("mektaNewsURLIsLoaded", ok && title == lang::String("Mekta News [hjsdu]"));
}

int NewsPage::onLinkClicked(const lang::String&, pf::WebView*) { return LINK_OPEN_IN_BROWSER; }

void NewsPage::callLuaFunction(const lang::String&) {}
