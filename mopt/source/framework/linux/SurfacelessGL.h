#ifndef FRAMEWORK_LINUX_SURFACELESSGL_H
#define FRAMEWORK_LINUX_SURFACELESSGL_H

#include <EGL/egl.h>

namespace framework
{
namespace desktop
{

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
