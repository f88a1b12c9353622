#include "GLTarget.h"
#include "SurfacelessGL.h"
#include <lang/Debug.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace framework
{
namespace desktop
{

std::unique_ptr<GLTarget> createGLWindowTarget(const char* title, int width, int height);
std::unique_ptr<GLTarget> createWindowPixelsTarget(const char* title, int width, int height);

namespace
{

/** No window: a surfaceless context; frames stay in the backbuffer, where screenshots read them. */
class SurfacelessTarget : public GLTarget
{
public:
	bool makeCurrent() override { return m_context.makeCurrent(); }
	void present(GLuint, GLuint, int, int, int) override { glFlush(); }
	SDL_Window* window() const override { return nullptr; }
	PresentPath presentPath() const override { return PRESENT_NONE; }

private:
	SurfacelessContext m_context;
};

/**
 * Whether GL would be Mesa's software rasteriser anyway: software asked for, or no EGL device but
 * software ones. Asked before any display is initialised (listing the devices loads no driver),
 * so that a machine without a GPU driver never pays for a GL window it will not use. Without the
 * device list the answer is no, and the window's renderer decides.
 */
bool softwareGLExpected()
{
	const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
	if (forced != nullptr && forced[0] != 0 && std::strcmp(forced, "0") != 0)
		return true;
	auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
	auto queryString = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
	EGLDeviceEXT devices[16];
	EGLint count = 0;
	if (queryDevices == nullptr || queryString == nullptr || !queryDevices(16, devices, &count) || count < 1)
		return false;
	for (EGLint i = 0; i < count; ++i)
	{
		const char* extensions = queryString(devices[i], EGL_EXTENSIONS);
		if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_device_software") == nullptr)
			return false;
	}
	return true;
}

} // namespace

bool isSoftwareRenderer(const char* renderer)
{
	if (renderer == nullptr)
		return false;
	for (const char* name : {"llvmpipe", "softpipe", "swrast"})
		if (std::strstr(renderer, name) != nullptr)
			return true;
	return false;
}

std::unique_ptr<GLTarget> createWindowTarget(const char* title, int width, int height)
{
	// MOPT_WINDOW_GL=1 keeps the window's own GL on software GL too (to compare the two ways).
	const char* forceGL = std::getenv("MOPT_WINDOW_GL");
	if (forceGL != nullptr && std::strcmp(forceGL, "1") == 0)
		return createGLWindowTarget(title, width, height);
	if (!softwareGLExpected())
	{
		std::unique_ptr<GLTarget> target = createGLWindowTarget(title, width, height);
		const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
		if (!isSoftwareRenderer(renderer))
		{
			lang::Debug::printf("Presenting through the window's GL (%s)\n", renderer != nullptr ? renderer : "?");
			return target;
		}
	}
	lang::Debug::printf("Software GL: presenting through the window's pixels\n");
	return createWindowPixelsTarget(title, width, height);
}

std::unique_ptr<GLTarget> createSurfacelessTarget() { return std::unique_ptr<GLTarget>(new SurfacelessTarget); }

} // desktop
} // framework
