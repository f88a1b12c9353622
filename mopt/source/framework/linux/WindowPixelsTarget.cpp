#include "FramePresenter.h"
#include "FrameReader.h"
#include "GLTarget.h"
#include "SdlVideo.h"
#include "SurfacelessGL.h"
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/FramebufferBinding.h>
#include <gr/ogles/GLDispatch.h>
#include <cstring>
#include <future>
#include <vector>

namespace framework
{
namespace desktop
{

namespace
{

/**
 * Software GL: the game draws into its backbuffer with no window at all, exactly as headless. At
 * present the frame is read back, turned upright on the processor (and scaled when the window is
 * not the picture's size), and handed to the display server as the window's own pixels, which it
 * takes through shared memory where it can. Mesa's software rasteriser would otherwise send every
 * frame of a GL window over the display connection, and a second GL pass to turn the picture
 * costs the rasteriser more than the processor's copy.
 *
 * Where the driver has fences, frames are read and turned on a thread of their own
 * (FramePresenter) while the game goes on: the backbuffer's colour buffer then takes turns among
 * textures of a ring, so that the next frames are drawn while an earlier one is read, and the
 * window shows the newest turned frame at each present (one to three frames behind the frame
 * just presented), and the last one when no other follows. Like the device's own view, the
 * backbuffer keeps nothing from one frame to the next; screenshots read the frame presented last.
 */
class WindowPixelsTarget : public GLTarget
{
public:
	WindowPixelsTarget(const char* title, int width, int height) :
		m_window(nullptr),
		m_gl(gr::platformGL()),
		m_readBgra(false),
		m_fences(false),
		m_getAttachment(nullptr),
		m_ringWidth(0),
		m_ringHeight(0),
		m_ringFrames{0, 0, 0},
		m_ring{0, 0, 0},
		m_shownFramebuffer(0),
		m_shownPicture(0),
		m_pictureWidth(0),
		m_pictureHeight(0),
		m_pictureShownLast(false),
		m_surface(nullptr),
		m_surfaceWidth(0),
		m_surfaceHeight(0)
	{
		// The software driver starts (loading LLVM) while SDL opens the display and the window.
		std::future<bool> driver = std::async(std::launch::async, &openSurfacelessDisplay);
		openVideo();
		m_window = createHiddenWindow(title, width, height, 0);
		try
		{
			driver.wait();
			m_game.reset(new SurfacelessContext);
		}
		catch (...)
		{
			SDL_DestroyWindow(m_window);
			throw;
		}
		gr::loadPlatformGL();
		m_readBgra = gr::hasGLExtension("GL_EXT_read_format_bgra");
		m_reader.reset(new FrameReader(m_gl, m_readBgra));
		m_fences = FramePresenter::fencesAvailable();
		m_getAttachment = reinterpret_cast<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC>(
			eglGetProcAddress("glGetFramebufferAttachmentParameterivOES"));
	}

	~WindowPixelsTarget() override
	{
		m_presenter.reset();
		m_game.reset();
		SDL_DestroyWindow(m_window);
	}

	bool makeCurrent() override { return m_game->makeCurrent(); }

	void present(GLuint, GLuint framebuffer, int backingWidth, int backingHeight, int orientation) override
	{
		if (!updateSurface() || backingWidth <= 0 || backingHeight <= 0 || framebuffer == 0)
			return;
		const bool resized = m_surface != m_shownSurface;
		const GLuint drawn = drawnTexture(framebuffer);
		const int slot = ringSlot(drawn, backingWidth, backingHeight);
		EGLSyncKHR fence =
			slot >= 0 && m_presenter && m_presenter->working() ? FramePresenter::insertFence() : EGL_NO_SYNC_KHR;
		if (fence != EGL_NO_SYNC_KHR)
		{
			m_ringFrames[slot] = m_presenter->post(drawn, fence, backingWidth, backingHeight, orientation);
			showFrameOf(drawn);
			drawNextInto((slot + 1) % RING, framebuffer);
			// A new window surface holds nothing yet: it gets this frame at once.
			if (resized)
				m_presenter->waitAll();
			showNewest();
			m_pictureShownLast = false;
			return;
		}
		// At once, on this thread: the first frame, one drawn into a new backbuffer, or every
		// frame without fences.
		m_reader->read(framebuffer, backingWidth, backingHeight);
		int width = 0;
		int height = 0;
		logicalSize(backingWidth, backingHeight, orientation, width, height);
		m_picture.resize(size_t(width) * size_t(height));
		m_reader->turn(orientation, m_picture.data(), width);
		if (m_presenter)
		{
			// Frames still on their way are older than this one: they are not shown after it.
			m_presenter->waitAll();
			m_shownPicture = m_presenter->showNewest(m_shownPicture, [](const uint32_t*, int, int) {});
		}
		show(m_picture.data(), width, height);
		m_pictureWidth = width;
		m_pictureHeight = height;
		m_pictureShownLast = true;
		showFrameOf(drawn);
		if (m_fences && drawn != 0 && makeRing(backingWidth, backingHeight, m_reader->is565()))
		{
			drawNextInto(0, framebuffer);
			if (!isComplete(framebuffer))
			{
				attach(framebuffer, drawn);
				m_fences = false;
			}
		}
	}

	void finishPresenting() override
	{
		if (!m_presenter || !updateSurface())
			return;
		m_presenter->waitAll();
		showNewest();
	}

	void repaint() override
	{
		if (!updateSurface())
			return;
		if (m_pictureShownLast)
		{
			if (!m_picture.empty())
				show(m_picture.data(), m_pictureWidth, m_pictureHeight);
			return;
		}
		if (!m_presenter)
			return;
		// The newest turned picture, whether or not the window has shown it.
		m_presenter->waitAll();
		m_shownPicture = m_presenter->showNewest(
			0, [this](const uint32_t* pixels, int width, int height) { show(pixels, width, height); });
	}

	GLuint frameFramebuffer(GLuint viewFramebuffer) const override
	{
		return m_shownFramebuffer != 0 ? m_shownFramebuffer : viewFramebuffer;
	}

	SDL_Window* window() const override { return m_window; }
	PresentPath presentPath() const override { return PRESENT_WINDOW_PIXELS; }

private:
	/** Textures the backbuffer's colour takes turns among: one drawn, two read or waiting. */
	static constexpr int RING = 3;

	SDL_Window* m_window;
	std::unique_ptr<SurfacelessContext> m_game;
	const gr::GLDispatch& m_gl;
	bool m_readBgra;
	bool m_fences;
	PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVOESPROC m_getAttachment;
	std::unique_ptr<FrameReader> m_reader;
	std::unique_ptr<FramePresenter> m_presenter;
	int m_ringWidth;
	int m_ringHeight;
	/** The number of the last frame posted from each texture of the ring. */
	uint64_t m_ringFrames[RING];
	GLuint m_ring[RING];
	/** Holds the colour of the frame presented last, for screenshots. */
	GLuint m_shownFramebuffer;
	uint64_t m_shownPicture;
	/** The last frame turned on this thread, and whether the window shows it (not a newer one of the presenter's). */
	std::vector<uint32_t> m_picture;
	int m_pictureWidth;
	int m_pictureHeight;
	bool m_pictureShownLast;
	SDL_Surface* m_surface;
	int m_surfaceWidth;
	int m_surfaceHeight;
	const SDL_Surface* m_shownSurface = nullptr;

	/** Little-endian 32-bit XRGB and ARGB: the bytes of GL's BGRA. */
	static bool isBgra(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

	/** The window's surface (SDL makes a new one when the window's size changes); false if none. */
	bool updateSurface()
	{
		SDL_Surface* surface = SDL_GetWindowSurface(m_window);
		if (surface != m_surface ||
			(surface != nullptr && (surface->w != m_surfaceWidth || surface->h != m_surfaceHeight)))
		{
			m_surface = surface;
			m_shownSurface = nullptr;
			m_surfaceWidth = surface != nullptr ? surface->w : 0;
			m_surfaceHeight = surface != nullptr ? surface->h : 0;
		}
		return m_surface != nullptr;
	}

	/** Shows a picture of width by height ARGB pixels fitted to the window, bars beside it. */
	void show(const uint32_t* pixels, int width, int height)
	{
		SDL_Surface* window = m_surface;
		const ViewRect view = fitView(window->w, window->h, width, height);
		if (view.width != window->w || view.height != window->h)
			SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
		if (view.width == width && view.height == height && isBgra(window->format->format))
		{
			// The picture at its own size: its rows are the window's.
			for (int y = 0; y < height; ++y)
				std::memcpy(static_cast<uint8_t*>(window->pixels) + size_t(view.y + y) * size_t(window->pitch) +
						size_t(view.x) * 4,
					pixels + size_t(y) * size_t(width), size_t(width) * 4);
		}
		else if (SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
					 const_cast<uint32_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888))
		{
			SDL_Rect to = {view.x, view.y, view.width, view.height};
			if (window->format->format != picture->format->format ||
				SDL_SoftStretchLinear(picture, nullptr, window, &to) != 0)
				SDL_BlitScaled(picture, nullptr, window, &to);
			SDL_FreeSurface(picture);
		}
		SDL_UpdateWindowSurface(m_window);
		m_shownSurface = window;
	}

	/** Shows the newest picture the presenter has turned, if the window has not shown it yet. */
	void showNewest()
	{
		m_shownPicture = m_presenter->showNewest(
			m_shownPicture, [this](const uint32_t* pixels, int width, int height) { show(pixels, width, height); });
	}

	/** The texture the framebuffer draws its colour into (0 when GL cannot tell). */
	GLuint drawnTexture(GLuint framebuffer)
	{
		if (m_getAttachment == nullptr)
			return 0;
		gr::FramebufferBinding binding(m_gl, framebuffer);
		GLint type = 0;
		GLint name = 0;
		m_getAttachment(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
		if (type == GL_TEXTURE)
			m_getAttachment(
				GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_OES, &name);
		return type == GL_TEXTURE ? GLuint(name) : 0;
	}

	/** The ring's slot of a texture of that size, or -1. */
	int ringSlot(GLuint texture, int width, int height) const
	{
		if (texture == 0 || width != m_ringWidth || height != m_ringHeight)
			return -1;
		for (int i = 0; i < RING; ++i)
			if (m_ring[i] == texture)
				return i;
		return -1;
	}

	/** Attaches texture to framebuffer (bound for it, the binding put back). */
	void attach(GLuint framebuffer, GLuint texture)
	{
		gr::FramebufferBinding binding(m_gl, framebuffer);
		m_gl.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
	}

	bool isComplete(GLuint framebuffer)
	{
		gr::FramebufferBinding binding(m_gl, framebuffer);
		return m_gl.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
	}

	/** Screenshots read the presented frame's colour: the backbuffer draws the next one elsewhere. */
	void showFrameOf(GLuint texture)
	{
		if (m_shownFramebuffer == 0)
		{
			if (texture == 0)
				return;
			m_gl.glGenFramebuffersOES(1, &m_shownFramebuffer);
		}
		attach(m_shownFramebuffer, texture);
	}

	/** The next frame is drawn into the ring's texture in slot, once its last frame is read. */
	void drawNextInto(int slot, GLuint framebuffer)
	{
		m_presenter->waitRead(m_ringFrames[slot]);
		attach(framebuffer, m_ring[slot]);
	}

	/**
	 * Textures for the ring like the backbuffer's colour, and the thread that reads them; false
	 * when they cannot be made.
	 */
	bool makeRing(int width, int height, bool is565)
	{
		if (!m_presenter)
			m_presenter.reset(new FramePresenter(*m_game, m_gl, m_readBgra));
		if (!m_presenter->working())
			return false;
		if (m_ring[0] != 0 && width == m_ringWidth && height == m_ringHeight)
			return true;
		// Nothing may read the old ones any more.
		m_presenter->waitAll();
		if (m_ring[0] != 0)
			m_gl.glDeleteTextures(RING, m_ring);
		GLint bound = 0;
		m_gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
		m_gl.glGenTextures(RING, m_ring);
		for (GLuint texture : m_ring)
		{
			m_gl.glBindTexture(GL_TEXTURE_2D, texture);
			if (is565)
				m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
			else
				m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
		}
		// The rendering context shadows the texture binding: put back what it believes is bound.
		m_gl.glBindTexture(GL_TEXTURE_2D, GLuint(bound));
		m_ringWidth = width;
		m_ringHeight = height;
		for (uint64_t& frame : m_ringFrames)
			frame = 0;
		return true;
	}
};

} // namespace

std::unique_ptr<GLTarget> createWindowPixelsTarget(const char* title, int width, int height)
{
	return std::unique_ptr<GLTarget>(new WindowPixelsTarget(title, width, height));
}

} // desktop
} // framework
