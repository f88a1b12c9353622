#ifndef TESTS_PF_SCRIPTEDWEBENGINE_H
#define TESTS_PF_SCRIPTEDWEBENGINE_H

#include <pf/VXWebViewController.h>
#include <pf/WebEngine.h>
#include <string>
#include <vector>

/**
 * A page view without a display: records what its controller asks and plays the part of the
 * page and its user (loads that commit and finish or fail, link clicks, calls of the injected
 * callLuaFunction, which load a "js-call:" frame as a browser would, escaping as it does).
 */
class ScriptedWebEngine : public pf::WebEngine
{
public:
	pf::WebEngineClient* client = nullptr;
	pf::PageRect frame = {0, 0, 0, 0};
	bool transformed = false;
	pf::AffineTransform transform = pf::AffineTransform::identity();
	float alpha = -1;
	float alphaSeconds = -1;
	std::vector<std::string> requests; // "load <url>", "reload"
	std::vector<std::string> scripts;
	std::string pageTitle;
	std::string shownUrl;
	bool bridgeDefined = false;

	static lang::Ptr<pf::WebEngine> create() { return lang::Ptr<pf::WebEngine>(new ScriptedWebEngine); }

	void setClient(pf::WebEngineClient* c) override { client = c; }
	void setFrame(const pf::PageRect& f) override { frame = f; }
	void setTransform(const pf::AffineTransform& t) override
	{
		transformed = true;
		transform = t;
	}
	void setAlpha(float a, float seconds) override
	{
		alpha = a;
		alphaSeconds = seconds;
	}
	void loadUrl(const lang::String& url) override { requests.push_back(std::string("load ") + url.c_str()); }
	void reload() override { requests.push_back("reload"); }
	void evaluateScript(const lang::String& script) override
	{
		scripts.push_back(script.c_str());
		if (script == pf::VXWebViewController::INJECTED_SCRIPT)
			bridgeDefined = true;
	}
	lang::String title() override { return pageTitle.c_str(); }
	void screenBounds(float& width, float& height) override
	{
		width = 320;
		height = 480;
	}

	/** The main frame shows url (after the controller allowed it) and finishes loading it. */
	void showPage(const std::string& url, const std::string& title)
	{
		shownUrl = url;
		pageTitle = title;
		bridgeDefined = false;
		client->didCommitLoad(url.c_str());
		client->didFinishLoad();
	}

	/** The user clicks a link; answers whether the view would follow it. */
	bool clickLink(const std::string& url) { return client->shouldStartLoad(url.c_str(), LINK_CLICKED); }

	/** The page runs callLuaFunction(name); answers whether the hidden frame would load. */
	bool pageCalls(const std::string& name)
	{
		if (!bridgeDefined)
			return true;
		std::string url = "js-call:";
		for (unsigned char c : name)
		{
			if (c <= ' ' || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '`')
			{
				static const char HEX[] = "0123456789ABCDEF";
				url += '%';
				url += HEX[c >> 4];
				url += HEX[c & 15];
			}
			else
				url += char(c);
		}
		return client->shouldStartLoad(url.c_str(), OTHER);
	}
};

#endif
