/*
 * Shows web pages over the game's window and reports their loading to a WebEngineClient.
 * WebEngine::create prefers an installed factory, then a GTK engine, then a headless one where
 * WebKitGTK or a display is lacking. While a GTK engine exists, a task that keeps reposting itself
 * on the main queue places the windows again and drains GTK's events; page signals, fade steps and
 * title results arrive through that draining. A client may therefore release the engine from
 * inside a callback, which the handlers allow for. Frame, transform, orientation and the game
 * window's position all meet in place(), which alone moves a page's window.
 */
#include <framework/AppController.h>
#include <framework/MainQueue.h>
#include <framework/ShellHost.h>
#include <framework/linux/ViewMapping.h>
#include <pf/WebEngine.h>
#include <pf/linux/OverlayPlacement.h>
#include <pf/linux/WebKitLibrary.h>
#include <SDL.h>
#include <algorithm>
#include <set>

namespace pf
{

namespace
{

/** WebKitGTK's functions; called only by a GtkWebEngine, which exists once they are loaded. */
const WebKitLibrary& wk() { return *WebKitLibrary::load(); }

/**
 * Pages on no display (or without WebKitGTK): nothing is shown and every load fails, told after
 * the call returns.
 */
class HeadlessWebEngine : public WebEngine
{
public:
	HeadlessWebEngine() : m_client(nullptr) {}

	void setClient(WebEngineClient* client) override { m_client = client; }
	void setFrame(const PageRect&) override {}
	void setTransform(const AffineTransform&) override {}
	void setAlpha(float, float) override {}
	void loadUrl(const lang::String&) override { failLater(); }
	void reload() override { failLater(); }
	void evaluateScript(const lang::String&) override {}
	lang::String title() override { return lang::String(); }
	void screenBounds(float& width, float& height) override;

private:
	WebEngineClient* m_client;

	void failLater()
	{
		// Posted and run on the main thread: the reference count is never touched elsewhere.
		const lang::Ptr<HeadlessWebEngine> self(this);
		// The captured reference keeps the engine alive until the task runs. The client is read
		// only then, so one that was cleared in the meantime is not called.
		framework::MainQueue::post([self]() {
			if (self->m_client != nullptr)
				self->m_client->didFailLoad(false);
		});
	}
};

void shellScreenBounds(float& width, float& height)
{
	// These sizes stand when there is no controller or host to ask, so callers never see unset
	// values.
	width = 320;
	height = 480;
	framework::AppController* controller = framework::AppController::current();
	if (controller != nullptr && controller->host() != nullptr)
		controller->host()->screenBounds(width, height);
}

void HeadlessWebEngine::screenBounds(float& width, float& height) { shellScreenBounds(width, height); }

/**
 * A WebKitGTK page in a borderless window of its own that lies over the game's window, kept in
 * place as the game's window moves or turns. GTK runs on the main thread between frames.
 */
class GtkWebEngine : public WebEngine
{
public:
	static bool available()
	{
		// The order matters: wk() dereferences the loaded library, so GTK may be started only
		// after load() has succeeded. The answer is worked out once and kept for the life of the
		// process.
		static const bool s_ok = WebKitLibrary::load() != nullptr && wk().gtk_init_check(nullptr, nullptr);
		return s_ok;
	}

	GtkWebEngine() :
		m_client(nullptr),
		m_transform(AffineTransform::identity()),
		m_failed(false),
		m_opacity(0),
		m_fadeFrom(0),
		m_fadeTo(0),
		m_fadeSeconds(0),
		m_fadeStart(0),
		m_fadeSource(0),
		m_cancellable(wk().g_cancellable_new())
	{
		m_frame = PageRect{0, 0, 1, 1};
		m_placed = OverlayRect{0, 0, 0, 0};
		m_window = wk().gtk_window_new(GTK_WINDOW_POPUP);
		wk().gtk_window_set_decorated(GTK_WINDOW(m_window), FALSE);
		GdkScreen* screen = wk().gtk_widget_get_screen(m_window);
		GdkVisual* visual = wk().gdk_screen_get_rgba_visual(screen);
		// A window's visual has to be chosen before the window is realized. With an alpha channel
		// and the clear background set below, the game can show through wherever the page paints
		// nothing.
		if (visual != nullptr && wk().gdk_screen_is_composited(screen))
			wk().gtk_widget_set_visual(m_window, visual);
		m_view = WEBKIT_WEB_VIEW(wk().webkit_web_view_new());
		const GdkRGBA clear = {0, 0, 0, 0};
		wk().webkit_web_view_set_background_color(m_view, &clear);
		wk().gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_view));
		// All three handlers get this engine as their data, and the destructor finds them again by
		// that same pointer.
		wk().g_signal_connect_data(
			m_view, "decide-policy", G_CALLBACK(onDecidePolicy), this, nullptr, GConnectFlags(0));
		wk().g_signal_connect_data(m_view, "load-changed", G_CALLBACK(onLoadChanged), this, nullptr, GConnectFlags(0));
		wk().g_signal_connect_data(m_view, "load-failed", G_CALLBACK(onLoadFailed), this, nullptr, GConnectFlags(0));
		sm_engines.insert(this);
		startPump();
	}

	~GtkWebEngine() override
	{
		// Everything that holds a bare pointer to this engine is cut off before the window goes:
		// the pump's set, a pending title request, the fade timer and the signal handlers.
		// Destroying the window destroys the view inside it too.
		sm_engines.erase(this);
		wk().g_cancellable_cancel(m_cancellable);
		wk().g_object_unref(m_cancellable);
		if (m_fadeSource != 0)
			wk().g_source_remove(m_fadeSource);
		wk().g_signal_handlers_disconnect_matched(m_view, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr, this);
		wk().gtk_widget_destroy(m_window);
		startPump(); // one more turn of GTK takes the window off the screen
	}

	void setClient(WebEngineClient* client) override { m_client = client; }

	void setFrame(const PageRect& frame) override
	{
		m_frame = frame;
		place();
	}

	void setTransform(const AffineTransform& transform) override
	{
		m_transform = transform;
		place();
	}

	void setAlpha(float alpha, float seconds) override
	{
		// A running fade is stopped first, so two timers never drive the opacity at once.
		if (m_fadeSource != 0)
		{
			wk().g_source_remove(m_fadeSource);
			m_fadeSource = 0;
		}
		if (alpha <= 0)
		{
			// Hiding is immediate, whatever the duration. Resetting the opacity makes the next
			// fade in start from 0.
			m_opacity = 0;
			wk().gtk_widget_hide(m_window);
			return;
		}
		// Placed before it is shown, so that the window does not first appear at an old position.
		place();
		wk().gtk_widget_show_all(m_window);
		// Starting from the present opacity lets a fade that interrupts another go on without a
		// jump: stopped at 0.6 on the way to 1, the next one begins at 0.6.
		m_fadeFrom = m_opacity;
		m_fadeTo = std::min(alpha, 1.0f);
		m_fadeSeconds = seconds;
		m_fadeStart = wk().g_get_monotonic_time();
		if (seconds <= 0)
			setOpacity(m_fadeTo);
		else
			m_fadeSource = wk().g_timeout_add(16, onFadeStep, this);
	}

	void loadUrl(const lang::String& url) override { wk().webkit_web_view_load_uri(m_view, url.c_str()); }
	void reload() override { wk().webkit_web_view_reload(m_view); }

	void evaluateScript(const lang::String& script) override
	{
		wk().webkit_web_view_evaluate_javascript(
			m_view, script.c_str(), script.length(), nullptr, nullptr, nullptr, nullptr, nullptr);
	}

	lang::String title() override { return m_title; }

	void screenBounds(float& width, float& height) override { shellScreenBounds(width, height); }

private:
	// Engines alive now, as bare pointers: the constructor adds each one and the destructor
	// removes it.
	static std::set<GtkWebEngine*> sm_engines;
	// True while a pump task is waiting in the main queue, so that several engines share one task.
	static bool sm_pumping;

	GtkWidget* m_window;
	WebKitWebView* m_view;
	WebEngineClient* m_client;
	PageRect m_frame;
	AffineTransform m_transform;
	// The rectangle last given to GTK, in window coordinates; place() compares against it.
	OverlayRect m_placed;
	// Set by a failed load and cleared when the next one starts.
	bool m_failed;
	float m_opacity;
	float m_fadeFrom;
	float m_fadeTo;
	float m_fadeSeconds;
	gint64 m_fadeStart;
	// GLib's id of the running fade timer, or 0 when there is none.
	guint m_fadeSource;
	// Cancelled in the destructor, which is how onTitle learns that its data pointer is dead.
	GCancellable* m_cancellable;
	lang::String m_title;

	static void onTitle(GObject* source, GAsyncResult* result, gpointer data)
	{
		GError* error = nullptr;
		JSCValue* value = wk().webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
		// This has to be settled before data is touched: after a cancellation it points to a
		// destroyed engine. Any other script error still counts as a finished load, only with an
		// empty title.
		const bool gone =
			error != nullptr && wk().g_error_matches(error, wk().g_io_error_quark(), G_IO_ERROR_CANCELLED);
		if (error != nullptr)
			wk().g_error_free(error);
		if (gone)
			return; // the engine was destroyed meanwhile
		GtkWebEngine* self = static_cast<GtkWebEngine*>(data);
		// The client may release its last reference inside the call below; this one keeps the
		// engine alive until the handler returns. The other signal handlers do the same.
		const lang::Ptr<GtkWebEngine> keep(self);
		self->m_title = lang::String();
		if (value != nullptr && wk().jsc_value_is_string(value))
		{
			char* text = wk().jsc_value_to_string(value);
			self->m_title = text;
			wk().g_free(text);
		}
		if (value != nullptr)
			wk().g_object_unref(value);
		if (self->m_client != nullptr)
			self->m_client->didFinishLoad();
	}

	void setOpacity(float opacity)
	{
		m_opacity = opacity;
		wk().gtk_widget_set_opacity(m_window, opacity);
	}

	static gboolean onFadeStep(gpointer data)
	{
		GtkWebEngine* self = static_cast<GtkWebEngine*>(data);
		// The clock counts microseconds. Fading from 0 to 1 over 0.5 seconds, 125000 microseconds
		// in gives t = 0.25 and an opacity of 0.25. The duration is above 0 here, because setAlpha
		// starts no timer otherwise.
		const float t = float(wk().g_get_monotonic_time() - self->m_fadeStart) / (self->m_fadeSeconds * 1e6f);
		if (t >= 1)
		{
			self->setOpacity(self->m_fadeTo);
			// Returning G_SOURCE_REMOVE ends the timer, so its id must be forgotten or a later
			// setAlpha would try to remove it again.
			self->m_fadeSource = 0;
			return G_SOURCE_REMOVE;
		}
		self->setOpacity(self->m_fadeFrom + (self->m_fadeTo - self->m_fadeFrom) * t);
		return G_SOURCE_CONTINUE;
	}

	/** The game's window: the one its GL context draws into, else the first one made. */
	static SDL_Window* gameWindow()
	{
		if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
			return nullptr;
		SDL_Window* window = SDL_GL_GetCurrentWindow();
		for (Uint32 id = 1; window == nullptr && id <= 4; ++id)
			window = SDL_GetWindowFromID(id);
		return window;
	}

	// Works out where the page belongs on the desktop and moves its window there. Called on every
	// change of frame or transform and on every pump, it also follows a game window that the user
	// drags or resizes.
	void place()
	{
		OverlayGeometry g = {0, 0, 0, 0, 0, 0, 0};
		shellScreenBounds(g.screenWidth, g.screenHeight);
		framework::AppController* controller = framework::AppController::current();
		if (controller != nullptr && controller->context() != nullptr)
			g.orientation = int(controller->context()->orientation());
		// Orientations 1 and 3 lie on their side, so the upright screen's width and height swap:
		// 320 by 480 is shown as 480 by 320.
		const bool turned = g.orientation == 1 || g.orientation == 3;
		if (SDL_Window* window = gameWindow())
		{
			SDL_GetWindowPosition(window, &g.windowX, &g.windowY);
			SDL_GetWindowSize(window, &g.windowWidth, &g.windowHeight);
			// The picture keeps its aspect between bars: the page goes over the picture.
			const framework::desktop::ViewRect view = framework::desktop::fitView(g.windowWidth, g.windowHeight,
				int(turned ? g.screenHeight : g.screenWidth), int(turned ? g.screenWidth : g.screenHeight));
			g.windowX += view.x;
			g.windowY += view.y;
			g.windowWidth = view.width;
			g.windowHeight = view.height;
		}
		else
		{
			// With no game window the logical size stands in for it at position 0, 0, which gives
			// a scale of 1.
			g.windowWidth = int(turned ? g.screenHeight : g.screenWidth);
			g.windowHeight = int(turned ? g.screenWidth : g.screenHeight);
		}
		const OverlayRect r = placeOverlay(g, m_transform.transformFrame(m_frame));
		// The pump comes here constantly, so an unchanged rectangle must not send new requests to
		// the window system.
		if (r.x == m_placed.x && r.y == m_placed.y && r.width == m_placed.width && r.height == m_placed.height)
			return;
		m_placed = r;
		// GTK accepts only sizes above 0, so an empty frame becomes a window of one pixel.
		wk().gtk_widget_set_size_request(m_window, std::max(r.width, 1), std::max(r.height, 1));
		wk().gtk_window_resize(GTK_WINDOW(m_window), std::max(r.width, 1), std::max(r.height, 1));
		wk().gtk_window_move(GTK_WINDOW(m_window), r.x, r.y);
	}

	/** Runs GTK's pending work once per turn of the main queue while any page exists. */
	static void startPump()
	{
		if (sm_pumping)
			return;
		sm_pumping = true;
		framework::MainQueue::post(pump);
	}

	static void pump()
	{
		// Cleared first, or the startPump() at the end would see a task still waiting and the pump
		// would stop for good.
		sm_pumping = false;
		for (GtkWebEngine* engine : sm_engines)
			engine->place();
		// Events are handled only after the loop over the set has ended, since a handler may
		// create or destroy engines and so change the set.
		while (wk().gtk_events_pending())
			wk().gtk_main_iteration_do(FALSE);
		if (!sm_engines.empty())
			startPump();
	}

	static gboolean onDecidePolicy(
		WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data)
	{
		// Other decisions, such as those about responses, are left to WebKit's default by
		// returning FALSE.
		if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
			type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
			return FALSE;
		GtkWebEngine* self = static_cast<GtkWebEngine*>(data);
		WebKitNavigationAction* action =
			wk().webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
		const char* uri = wk().webkit_uri_request_get_uri(wk().webkit_navigation_action_get_request(action));
		const lang::String url(uri != nullptr ? uri : "");
		const int navigationType = int(wk().webkit_navigation_action_get_navigation_type(action));
		const lang::Ptr<GtkWebEngine> keep(self);
		// Without a client every navigation is allowed.
		const bool allow = self->m_client == nullptr || self->m_client->shouldStartLoad(url, navigationType);
		if (allow && type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
		{
			// One page view: a link meant for a new window opens in this one.
			wk().webkit_policy_decision_ignore(decision);
			wk().webkit_web_view_load_uri(view, url.c_str());
			return TRUE;
		}
		if (allow)
			wk().webkit_policy_decision_use(decision);
		else
			wk().webkit_policy_decision_ignore(decision);
		return TRUE;
	}

	static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
	{
		GtkWebEngine* self = static_cast<GtkWebEngine*>(data);
		const lang::Ptr<GtkWebEngine> keep(self);
		switch (event)
		{
		// WebKit reports a load as finished even after it has failed, so this flag is what keeps a
		// failed load from also being told as didFinishLoad.
		case WEBKIT_LOAD_STARTED: self->m_failed = false; break;
		case WEBKIT_LOAD_COMMITTED:
			if (self->m_client != nullptr)
			{
				const char* uri = wk().webkit_web_view_get_uri(view);
				self->m_client->didCommitLoad(uri != nullptr ? uri : "");
			}
			break;
		case WEBKIT_LOAD_FINISHED:
			// The page's title reaches the view later than the end of the load: ask the page.
			if (!self->m_failed)
				wk().webkit_web_view_evaluate_javascript(
					view, "document.title", -1, nullptr, nullptr, self->m_cancellable, onTitle, self);
			break;
		default: break;
		}
	}

	static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
	{
		GtkWebEngine* self = static_cast<GtkWebEngine*>(data);
		const lang::Ptr<GtkWebEngine> keep(self);
		self->m_failed = true;
		// A load that the policy refused never started, as far as the page's owner is concerned.
		if (!wk().g_error_matches(
				error, wk().webkit_policy_error_quark(), WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) &&
			self->m_client != nullptr)
			self->m_client->didFailLoad(
				wk().g_error_matches(error, wk().webkit_network_error_quark(), WEBKIT_NETWORK_ERROR_CANCELLED));
		// No error page: a failed load leaves the view as it was.
		return TRUE;
	}
};

std::set<GtkWebEngine*> GtkWebEngine::sm_engines;
bool GtkWebEngine::sm_pumping = false;

lang::Ptr<WebEngine> createDesktopEngine()
{
	if (GtkWebEngine::available())
		return lang::Ptr<WebEngine>(new GtkWebEngine);
	return lang::Ptr<WebEngine>(new HeadlessWebEngine);
}

// Replaces the choice of engine when set; null returns to the desktop's own.
WebEngine::Factory s_factory = nullptr;

} // namespace

lang::Ptr<WebEngine> WebEngine::create() { return s_factory != nullptr ? s_factory() : createDesktopEngine(); }

void WebEngine::setFactory(Factory factory) { s_factory = factory; }

} // pf
