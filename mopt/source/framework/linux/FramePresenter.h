#ifndef FRAMEWORK_LINUX_FRAMEPRESENTER_H
#define FRAMEWORK_LINUX_FRAMEPRESENTER_H

#include "SurfacelessGL.h"
#include <gr/ogles/GLDispatch.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace framework
{
namespace desktop
{

/**
 * Takes finished frames off the game's thread. On a thread of its own, with a GL context that
 * shares the game's textures, it waits for each frame's fence (the software rasteriser finishing
 * it), reads the frame's texture and turns it upright into a picture of the logical size, while
 * the game's thread goes on with the next frames. Reading on the game's own context instead would
 * wait for everything it has queued, the next frame included.
 */
class FramePresenter
{
public:
	/** Whether the current context can insert fences that another thread waits for. */
	static bool fencesAvailable();

	/** A fence after every command queued so far on the current context; EGL_NO_SYNC_KHR if none. */
	static EGLSyncKHR insertFence();

	/** Starts the thread, whose context shares share's textures and reads through gl. */
	FramePresenter(const SurfacelessContext& share, const gr::GLDispatch& gl, bool readBgra);

	/** Drops the frames not yet read and ends the thread. */
	~FramePresenter();

	/**
	 * Queues the frame drawn into texture (width by height pixels) to be turned for the
	 * orientation once fence is signalled; takes the fence. Returns the frame's number (from 1).
	 */
	uint64_t post(GLuint texture, EGLSyncKHR fence, int width, int height, int orientation);

	/** Waits until frame number `frame` (0: none) has been read out of its texture. */
	void waitRead(uint64_t frame);

	/** Waits until every posted frame is turned into its picture. */
	void waitAll();

	/** False once the thread could not make its context (frames posted then are dropped). */
	bool working();

	/**
	 * Calls show(pixels, width, height) with the newest picture (ARGB, rows width pixels apart)
	 * when it is newer than frame number `after`; returns its number, else after.
	 */
	uint64_t showNewest(uint64_t after, const std::function<void(const uint32_t*, int, int)>& show);

private:
	struct Job
	{
		GLuint texture;
		EGLSyncKHR fence;
		int width;
		int height;
		int orientation;
		uint64_t number;
	};

	/** A turned frame; its mutex is held while it is written or shown. */
	struct Picture
	{
		std::mutex mutex;
		std::vector<uint32_t> pixels;
		int width = 0;
		int height = 0;
		uint64_t number = 0;
	};

	const SurfacelessContext& m_share;
	const gr::GLDispatch& m_gl;
	const bool m_readBgra;
	EGLDisplay m_display;
	std::mutex m_mutex;
	std::condition_variable m_changed;
	std::deque<Job> m_jobs;
	uint64_t m_posted;
	uint64_t m_read;
	uint64_t m_turned;
	bool m_failed;
	bool m_ending;
	Picture m_pictures[2];
	std::thread m_thread;

	void run();
	void drop(std::deque<Job>& jobs);

	FramePresenter(const FramePresenter&) = delete;
	FramePresenter& operator=(const FramePresenter&) = delete;
};

} // desktop
} // framework

#endif
