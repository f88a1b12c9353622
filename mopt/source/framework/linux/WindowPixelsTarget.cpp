#include <framework/linux/FrameTurn.h>
#include "GLTarget.h"
#include "SdlVideo.h"
#include "SurfacelessGL.h"
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/GLDispatch.h>
#include <future>
#include <vector>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

using gr::gGL;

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
 */
class WindowPixelsTarget : public GLTarget
{
public:
	WindowPixelsTarget(const char* title, int width, int height) :
		m_window(nullptr), m_readBgra(false), m_read565(false), m_turned(nullptr)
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
	}

	~WindowPixelsTarget() override
	{
		SDL_FreeSurface(m_turned);
		m_game.reset();
		SDL_DestroyWindow(m_window);
	}

	bool makeCurrent() override { return m_game->makeCurrent(); }

	void present(GLuint, GLuint framebuffer, int backingWidth, int backingHeight, int orientation) override
	{
		SDL_Surface* window = SDL_GetWindowSurface(m_window);
		if (window == nullptr || backingWidth <= 0 || backingHeight <= 0)
			return;
		readFrame(framebuffer, backingWidth, backingHeight);
		int width = 0;
		int height = 0;
		logicalSize(backingWidth, backingHeight, orientation, width, height);
		const ViewRect view = fitView(window->w, window->h, width, height);
		if (view.width != window->w || view.height != window->h)
			SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
		const bool direct = view.width == width && view.height == height && isBgra(window->format->format);
		if (direct)
		{
			// The picture at its own size: turned straight into the window's pixels.
			uint32_t* pixels = static_cast<uint32_t*>(window->pixels);
			turn(backingWidth, backingHeight, orientation,
				pixels + size_t(view.y) * size_t(window->pitch / 4) + size_t(view.x), window->pitch / 4);
		}
		else
		{
			SDL_Surface* turned = turnedSurface(width, height);
			if (turned == nullptr)
				return;
			turn(backingWidth, backingHeight, orientation, static_cast<uint32_t*>(turned->pixels), turned->pitch / 4);
			SDL_Rect to = {view.x, view.y, view.width, view.height};
			if (window->format->format != turned->format->format ||
				SDL_SoftStretchLinear(turned, nullptr, window, &to) != 0)
				SDL_BlitScaled(turned, nullptr, window, &to);
		}
		SDL_UpdateWindowSurface(m_window);
	}

	SDL_Window* window() const override { return m_window; }
	PresentPath presentPath() const override { return PRESENT_WINDOW_PIXELS; }

private:
	SDL_Window* m_window;
	std::unique_ptr<SurfacelessContext> m_game;
	bool m_readBgra;
	bool m_read565;
	std::vector<uint32_t> m_frame;
	std::vector<uint16_t> m_frame565;
	SDL_Surface* m_turned;

	/** Little-endian 32-bit XRGB and ARGB: the bytes of GL's BGRA. */
	static bool isBgra(Uint32 format) { return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888; }

	/**
	 * The backbuffer's pixels, bottom row first, waiting for the frame to be drawn: a 565
	 * backbuffer as it is stored (GL's own read format for it, a plain copy), any other as BGRA.
	 */
	void readFrame(GLuint framebuffer, int width, int height)
	{
		// Framebuffer bindings are not shadowed by the rendering context: put back what was bound.
		GLint bound = 0;
		gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
		if (GLuint(bound) != framebuffer)
			gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
		GLint format = 0;
		GLint type = 0;
		gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &format);
		gGL.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &type);
		m_read565 = format == GL_RGB && type == GL_UNSIGNED_SHORT_5_6_5;
		gGL.glPixelStorei(GL_PACK_ALIGNMENT, 2);
		if (m_read565)
		{
			m_frame565.resize(size_t(width) * size_t(height));
			gGL.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, m_frame565.data());
		}
		else
		{
			m_frame.resize(size_t(width) * size_t(height));
			gGL.glReadPixels(0, 0, width, height, m_readBgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, m_frame.data());
			if (!m_readBgra)
				for (uint32_t& p : m_frame)
					p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
		}
		if (GLuint(bound) != framebuffer)
			gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(bound));
	}

	void turn(int width, int height, int orientation, uint32_t* dst, int dstPitch) const
	{
		if (m_read565)
			turnFrame(m_frame565.data(), width, height, orientation, dst, dstPitch);
		else
			turnFrame(m_frame.data(), width, height, orientation, dst, dstPitch);
	}

	/** A picture of the logical size, ARGB (BGRA bytes); null when there is no memory for it. */
	SDL_Surface* turnedSurface(int width, int height)
	{
		if (m_turned == nullptr || m_turned->w != width || m_turned->h != height)
		{
			SDL_FreeSurface(m_turned);
			m_turned = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
		}
		return m_turned;
	}
};

} // namespace

std::unique_ptr<GLTarget> createWindowPixelsTarget(const char* title, int width, int height)
{
	return std::unique_ptr<GLTarget>(new WindowPixelsTarget(title, width, height));
}

} // desktop
} // framework
