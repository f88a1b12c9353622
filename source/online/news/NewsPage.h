#ifndef NEWSPAGE_H
#define NEWSPAGE_H

#include <lang/Ptr.h>
#include <lang/String.h>
#include <pf/WebView.h>
#include <pf/WebViewObserver.h>

namespace lua
{
class LuaTable;
}

/**
 * The news page: one web view over the game, made and released by the scripts, which follow it
 * through two fields of the game table: "mektaNewsIsShown" and "mektaNewsURLIsLoaded" (only a
 * page titled exactly "Mekta News [hjsdu]" counts as loaded). Clicked links open in the system
 * browser; pages cannot call into the game. Without a page every operation does nothing.
 */
class NewsPage : public pf::WebViewObserver
{
public:
	/** The page reports to the game table (kept, not owned). */
	explicit NewsPage(lua::LuaTable& game);
	~NewsPage() override;

	/** Makes the page's web view at (left, top) in points, unless one exists. */
	void create(int left, int top, int width, int height);
	/** Releases the web view; a new one may be made. */
	void destroy();
	void load(const lang::String& url);
	void reload();
	void show();
	void hide();

	/** Publishes whether the news page has loaded as "mektaNewsURLIsLoaded". */
	void onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView* view) override;
	/** Clicked links open in the system browser. */
	int onLinkClicked(const lang::String& url, pf::WebView* view) override;
	/** Pages cannot call into the game. */
	void callLuaFunction(const lang::String& name) override;

private:
	lua::LuaTable& m_game;
	lang::Ptr<pf::WebView> m_newsView;

	NewsPage(const NewsPage&) = delete;
	NewsPage& operator=(const NewsPage&) = delete;
};

#endif
