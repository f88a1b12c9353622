#include "GLTarget.h"
#include <framework/MyEAGLView.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/EGL_Context.h>
#include <io/AppDataFolder.h>

namespace framework
{
namespace desktop
{

// --- The device's screen and folders ---

void Desktop::screenBounds(float& width, float& height)
{
	width = float(SCREEN_POINTS_WIDTH);
	height = float(SCREEN_POINTS_HEIGHT);
}

void Desktop::screenNativeSize(int& width, int& height)
{
	width = SCREEN_POINTS_WIDTH * SCREEN_PIXELS_PER_POINT;
	height = SCREEN_POINTS_HEIGHT * SCREEN_PIXELS_PER_POINT;
}

lang::String Desktop::documentsFolder()
{
	if (!m_options.appDataFolder.empty())
		return lang::String(m_options.appDataFolder.c_str());
	return io::userAppDataFolder("mopt");
}

lang::String Desktop::bundlePath() { return lang::String(m_options.dataFolder.c_str()); }

void Desktop::setAccelerometerInterval(float seconds)
{
	m_sampleInterval = int64_t(double(seconds) * MICROS_PER_SECOND);
}

void Desktop::setIdleTimerDisabled(bool disabled)
{
	if (m_target)
		m_target->setScreenSaverDisabled(disabled);
}

void Desktop::windowSize(int& width, int& height) const
{
	int orientation = 0;
	if (m_controller && m_controller->context() != nullptr)
		orientation = m_controller->context()->orientation();
	logicalSize(SCREEN_POINTS_WIDTH * SCREEN_PIXELS_PER_POINT, SCREEN_POINTS_HEIGHT * SCREEN_PIXELS_PER_POINT,
		orientation, width, height);
	width = int(float(width) * m_options.windowScale + 0.5f);
	height = int(float(height) * m_options.windowScale + 0.5f);
}

// --- Window, GL view and rendering context ---

MyEAGLView* Desktop::createView(float width, float height, int bits, bool depth)
{
	if (m_options.headless)
		m_target = createSurfacelessTarget();
	else
		m_target = createWindowTarget("mopt", int(width), int(height));
	return new MyEAGLView(width, height, bits, depth, this);
}

gr::Context* Desktop::createContext(
	int width, int height, gr::Context::OrientationType orientation, PresentCallback present)
{
	makeCurrent();
	return gr::EGL_createContext(width, height, orientation, present);
}

void Desktop::showWindow()
{
	// The run shows it once the launch has completed.
	m_showPending = true;
}

void Desktop::releaseWindow() { m_target.reset(); }

bool Desktop::makeCurrent() { return m_target && m_target->makeCurrent(); }

void Desktop::present(GLuint colorTexture, int, int)
{
	if (!m_target)
		return;
	int width = 0;
	int height = 0;
	windowSize(width, height);
	const int orientation = m_controller && m_controller->context() ? m_controller->context()->orientation() : 0;
	m_target->present(colorTexture, orientation, width, height);
}

} // desktop
} // framework
