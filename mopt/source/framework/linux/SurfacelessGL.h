#ifndef FRAMEWORK_LINUX_SURFACELESSGL_H
#define FRAMEWORK_LINUX_SURFACELESSGL_H

#include <EGL/egl.h>

namespace framework
{
namespace desktop
{

/**
 * Opens Mesa's surfaceless EGL display once per process (the driver is loaded and set up then)
 * and keeps it; safe to call from any thread, so that the driver's start can run beside other
 * work. False when there is no such display.
 */
bool openSurfacelessDisplay();

/**
 * An OpenGL ES 1.1 context on Mesa's surfaceless EGL display: no window and no display server;
 * it draws only into framebuffer objects. Throws gr::GraphicsException when it cannot be made.
 */
class SurfacelessContext
{
public:
	/** A context of its own, or one that shares textures with share. */
	explicit SurfacelessContext(const SurfacelessContext* share = nullptr);
	~SurfacelessContext();

	bool makeCurrent() const;

private:
	EGLDisplay m_display;
	EGLContext m_context;

	SurfacelessContext(const SurfacelessContext&) = delete;
	SurfacelessContext& operator=(const SurfacelessContext&) = delete;
};

} // desktop
} // framework

#endif
