/*
 * Queues rendered textures for a worker thread that reads them back and turns them into two
 * alternating pictures. post adds a job under m_mutex; run takes the jobs in order, waits for the
 * fence, reads, then turns, raising m_read and m_turned as each stage ends. waitRead and waitAll
 * sleep on m_changed until those counters catch up or m_failed is set. showNewest picks its
 * picture by m_turned and holds that picture's own mutex while showing it.
 */
#include "FramePresenter.h"
#include "FrameReader.h"
#include <framework/linux/ViewMapping.h>
#include <cstring>
#include <memory>

namespace framework
{
namespace desktop
{

namespace
{

struct FenceFunctions
{
	PFNEGLCREATESYNCKHRPROC create = reinterpret_cast<PFNEGLCREATESYNCKHRPROC>(eglGetProcAddress("eglCreateSyncKHR"));
	PFNEGLCLIENTWAITSYNCKHRPROC wait =
		reinterpret_cast<PFNEGLCLIENTWAITSYNCKHRPROC>(eglGetProcAddress("eglClientWaitSyncKHR"));
	PFNEGLDESTROYSYNCKHRPROC destroy =
		reinterpret_cast<PFNEGLDESTROYSYNCKHRPROC>(eglGetProcAddress("eglDestroySyncKHR"));
};

const FenceFunctions& fences()
{
	static const FenceFunctions s_functions;
	return s_functions;
}

} // namespace

bool FramePresenter::fencesAvailable()
{
	const EGLDisplay display = eglGetCurrentDisplay();
	const char* extensions = display != EGL_NO_DISPLAY ? eglQueryString(display, EGL_EXTENSIONS) : nullptr;
	const FenceFunctions& f = fences();
	return extensions != nullptr && std::strstr(extensions, "EGL_KHR_fence_sync") != nullptr && f.create != nullptr &&
		f.wait != nullptr && f.destroy != nullptr;
}

EGLSyncKHR FramePresenter::insertFence()
{
	// Mesa starts drawing the queued commands at the flush; the fence follows them.
	glFlush();
	return fences().create(eglGetCurrentDisplay(), EGL_SYNC_FENCE_KHR, nullptr);
}

FramePresenter::FramePresenter(const SurfacelessContext& share, const gr::GLDispatch& gl, bool readBgra) :
	m_share(share),
	m_gl(gl),
	m_readBgra(readBgra),
	m_display(eglGetCurrentDisplay()),
	m_posted(0),
	m_read(0),
	m_turned(0),
	m_failed(false),
	m_ending(false),
	m_thread(&FramePresenter::run, this)
{
}

FramePresenter::~FramePresenter()
{
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_ending = true;
	}
	m_changed.notify_all();
	m_thread.join();
	// After the join no other thread uses the queue, so the fences left in it are destroyed
	// without the lock.
	drop(m_jobs);
}

void FramePresenter::drop(std::deque<Job>& jobs)
{
	for (const Job& job : jobs)
		fences().destroy(m_display, job.fence);
	jobs.clear();
}

uint64_t FramePresenter::post(GLuint texture, EGLSyncKHR fence, int width, int height, int orientation)
{
	uint64_t number = 0;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		number = ++m_posted;
		m_jobs.push_back(Job{texture, fence, width, height, orientation, number});
		// Once the thread has failed nothing takes jobs, so the fence is destroyed here. The
		// number still counts up; waiters get through on m_failed.
		if (m_failed)
			drop(m_jobs);
	}
	m_changed.notify_all();
	return number;
}

void FramePresenter::waitRead(uint64_t frame)
{
	std::unique_lock<std::mutex> lock(m_mutex);
	m_changed.wait(lock, [&] { return m_read >= frame || m_failed; });
}

void FramePresenter::waitAll()
{
	std::unique_lock<std::mutex> lock(m_mutex);
	m_changed.wait(lock, [&] { return m_turned >= m_posted || m_failed; });
}

bool FramePresenter::working()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return !m_failed;
}

uint64_t FramePresenter::showNewest(uint64_t after, const std::function<void(const uint32_t*, int, int)>& show)
{
	uint64_t newest = 0;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		// Only the counter is read under m_mutex, so a slow show does not hold up post.
		newest = m_turned;
	}
	if (newest <= after)
		return after;
	// The thread may be writing a newer picture into it meanwhile: whatever it holds once it is
	// free is whole, and at least as new.
	Picture& picture = m_pictures[newest % 2];
	std::lock_guard<std::mutex> lock(picture.mutex);
	show(picture.pixels.data(), picture.width, picture.height);
	// The slot may have moved on: if newest was 5, slot 1 can hold frame 7 by now, and returning 5
	// would show 7 twice.
	return picture.number;
}

void FramePresenter::run()
{
	std::unique_ptr<SurfacelessContext> context;
	try
	{
		context.reset(new SurfacelessContext(&m_share));
	}
	catch (...)
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_failed = true;
		drop(m_jobs);
		m_changed.notify_all();
		return;
	}
	FrameReader reader(m_gl, m_readBgra);
	GLuint framebuffer = 0;
	m_gl.glGenFramebuffersOES(1, &framebuffer);
	m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
	for (;;)
	{
		Job job;
		{
			std::unique_lock<std::mutex> lock(m_mutex);
			m_changed.wait(lock, [&] { return !m_jobs.empty() || m_ending; });
			// Checked before a job is taken, so ending leaves the remaining jobs, with their
			// fences, to the destructor.
			if (m_ending)
				break;
			job = m_jobs.front();
			m_jobs.pop_front();
		}
		// Waits without m_mutex, so frames can be posted meanwhile.
		fences().wait(m_display, job.fence, 0, EGL_FOREVER_KHR);
		fences().destroy(m_display, job.fence);
		m_gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, job.texture, 0);
		reader.read(framebuffer, job.width, job.height);
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			// Published before the turn, which works from the reader's own copy: waitRead returns
			// as soon as the texture is no longer needed.
			m_read = job.number;
		}
		m_changed.notify_all();
		{
			Picture& picture = m_pictures[job.number % 2];
			std::lock_guard<std::mutex> lock(picture.mutex);
			logicalSize(job.width, job.height, job.orientation, picture.width, picture.height);
			// A quarter turn swaps the sides but keeps the pixel count, so the unturned size
			// serves each orientation.
			picture.pixels.resize(size_t(job.width) * size_t(job.height));
			reader.turn(job.orientation, picture.pixels.data(), picture.width);
			picture.number = job.number;
		}
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_turned = job.number;
		}
		m_changed.notify_all();
	}
	// Nothing of the shared textures stays attached here.
	m_gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
	m_gl.glDeleteFramebuffersOES(1, &framebuffer);
}

} // desktop
} // framework
