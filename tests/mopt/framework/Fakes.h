/*
 * Test doubles for the platform, the rendering context and the application. The host, the context
 * it creates and the application append plain text lines to one Log that the test owns, so a
 * single comparison checks the order of calls across all three. They hold only a raw pointer to
 * that Log, which therefore has to outlive them, their destructors included. StubOS stands apart:
 * it logs nothing and gives fixed answers.
 */
#ifndef TESTS_FRAMEWORK_FAKES_H
#define TESTS_FRAMEWORK_FAKES_H

#include <framework/App.h>
#include <framework/OSInterface.h>
#include <framework/ShellHost.h>
#include <support/StubContext.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fwtest
{

typedef std::vector<std::string> Log;

/** A rendering context that keeps orientation, size, clock and readiness, and logs its life. */
class FakeContext : public StubContext
{
public:
	// While this is null, notes are dropped, so a context made without a host works silently.
	Log* log = nullptr;
	// Zero until setNativeSize is called; the constructor's size is not copied here.
	int nativeW = 0;
	int nativeH = 0;

	FakeContext(int w, int h, OrientationType o) : StubContext(w, h, o) {}
	~FakeContext() override { note("context deleted"); }

	void note(const std::string& s) const
	{
		if (log)
			log->push_back(s);
	}

	int nativeWidth() const override { return nativeW; }
	int nativeHeight() const override { return nativeH; }
	void setOrientation(OrientationType o) override
	{
		StubContext::setOrientation(o);
		note("context orientation " + std::to_string(int(o)));
	}
	void reset(int w, int h) override
	{
		StubContext::reset(w, h);
		note("context reset " + std::to_string(w) + "x" + std::to_string(h));
	}
	void setNativeSize(int w, int h) override
	{
		nativeW = w;
		nativeH = h;
		note("native size " + std::to_string(w) + "x" + std::to_string(h));
	}
};

/** A platform that logs what is asked of it; its clock is set by the test; no view. */
class RecordingHost : public framework::ShellHost
{
public:
	// Used without a null check, unlike the context's, so a valid Log is required.
	Log* log;
	// In microseconds, starting at one second; it stands still until the test moves it.
	int64_t now = 1000000;
	float boundsWidth = 320;
	float boundsHeight = 480;
	// Twice the bounds by default: 320x480 against 640x960. Asking for this size leaves no line in
	// the log, while asking for the bounds does.
	int nativeWidth = 640;
	int nativeHeight = 960;
	// The context created last. The host neither deletes it nor clears this pointer, so it must
	// not be used once the context has been deleted.
	FakeContext* context = nullptr;
	std::vector<int> endStatuses;
	bool idleTimerDisabled = false;

	explicit RecordingHost(Log* l) : log(l) {}

	void screenBounds(float& w, float& h) override
	{
		log->push_back("screen bounds");
		w = boundsWidth;
		h = boundsHeight;
	}
	void screenNativeSize(int& w, int& h) override
	{
		w = nativeWidth;
		h = nativeHeight;
	}
	lang::String documentsFolder() override
	{
		log->push_back("documents folder");
		return "/home/u/docs";
	}
	lang::String bundlePath() override
	{
		log->push_back("bundle path");
		return "/bundle";
	}
	void setAccelerometerInterval(float s) override
	{
		// Rounded to whole 1/3000 s to keep float digits out of the log: 1/60 s gives 50.5 before
		// the cast, logged as "50/3000".
		log->push_back("accelerometer interval " + std::to_string(int(s * 3000 + 0.5f)) + "/3000");
	}
	void setStatusBarOrientation(int o) override { log->push_back("status bar " + std::to_string(o)); }
	void setIdleTimerDisabled(bool d) override { idleTimerDisabled = d; }
	framework::MyEAGLView* createView(float w, float h, int bits, bool depth) override
	{
		// The sizes lose their fractions, and " depth" is added only when asked for, as in "view
		// 320x480 bits 16 depth".
		log->push_back("view " + std::to_string(int(w)) + "x" + std::to_string(int(h)) + " bits " +
			std::to_string(bits) + (depth ? " depth" : ""));
		return nullptr;
	}
	// The present callback is dropped, so presenting never reaches it through this host.
	gr::Context* createContext(int w, int h, gr::Context::OrientationType o, PresentCallback) override
	{
		log->push_back(
			"context " + std::to_string(w) + "x" + std::to_string(h) + " orientation " + std::to_string(int(o)));
		context = new FakeContext(w, h, o);
		// Attached after construction, so the line pushed above is what records the creation.
		context->log = log;
		return context;
	}
	void showWindow() override { log->push_back("show window"); }
	void releaseWindow() override { log->push_back("release window"); }
	int64_t currentTimeMicros() override { return now; }
	// Returns to the caller, which goes on running; repeated calls each add a status.
	void endProcess(int status) override
	{
		log->push_back("end process " + std::to_string(status));
		endStatuses.push_back(status);
	}
};

/** Answers a fixed data path; the rest does nothing. */
class StubOS : public framework::OSInterface
{
public:
	lang::String dataPath;

	explicit StubOS(const lang::String& path = "") : dataPath(path) {}

	void loadShaders(const lang::String&, bool) override {}
	lang::String getDefaultDataPath() override { return dataPath; }
	void setResolution(int, int) override {}
	void setOrientation(gr::Context::OrientationType) override {}
	void allowSleep(bool) override {}
	bool isSilentProfile() override { return false; }
	void startUpdate() override {}
	void stopUpdate() override {}
	void setFullscreen(bool) override {}
	// Fixed, whatever setFullscreen was given; likewise captureMouse reports success while
	// isMouseCaptured stays false.
	bool isFullscreen() const override { return true; }
	bool captureMouse(bool) override { return true; }
	bool isMouseCaptured() const override { return false; }
	void setCursor(const lang::String&) override {}
};

/** An application that logs the calls it gets from the shell. */
class RecordingApp : public framework::App
{
public:
	Log* log;
	// The time steps are kept here as numbers, since the log's update lines carry only the third
	// argument.
	std::vector<float> steps;
	std::function<void()> onUpdate;

	RecordingApp(framework::OSInterface* os, Log* l) : App(os), log(l) { log->push_back("app created"); }
	~RecordingApp() override { log->push_back("app deleted"); }

	void update(float dt, gr::Context*, int third) override
	{
		steps.push_back(dt);
		log->push_back("update " + std::to_string(third));
		// Runs last, so the hook already finds this update's step and log line.
		if (onUpdate)
			onUpdate();
	}
	void keyDown(KeyType k) override { log->push_back(std::string("keyDown ") + toString(k)); }
	void keyUp(KeyType k) override { log->push_back(std::string("keyUp ") + toString(k)); }
	void orientationChanged() override { log->push_back("orientationChanged"); }
	void resolutionChanged() override { log->push_back("resolutionChanged"); }
	void mouseMove(int x, int y) override
	{
		log->push_back("mouseMove " + std::to_string(x) + "," + std::to_string(y));
	}
	// Logged before App handles the touch, so any calls App makes back into this object appear
	// after it; the other touch methods and activate keep the same order.
	void touchBegan(const framework::TouchEvent& e) override
	{
		log->push_back("touchBegan " + describe(e));
		App::touchBegan(e);
	}
	void touchMoved(const framework::TouchEvent& e) override
	{
		log->push_back("touchMoved " + describe(e));
		App::touchMoved(e);
	}
	void touchEnded(const framework::TouchEvent& e) override
	{
		log->push_back("touchEnded " + describe(e));
		App::touchEnded(e);
	}
	void activate(bool active) override
	{
		log->push_back(active ? "activate 1" : "activate 0");
		App::activate(active);
	}
	// Does not pass the call on to App, and reports success for both values.
	bool activateAudio(bool active) override
	{
		log->push_back(active ? "activateAudio 1" : "activateAudio 0");
		return true;
	}

	static std::string describe(const framework::TouchEvent& e)
	{
		return std::to_string(e.id) + "@" + std::to_string(e.x) + "," + std::to_string(e.y);
	}
};

} // fwtest

#endif
