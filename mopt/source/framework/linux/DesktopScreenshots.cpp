/*
 * Reads the current frame back from GL, turns it upright for the context's orientation and writes
 * it as PNG files. The run loop calls writeScreenshots after the update, and a tick with no
 * pending shots costs no read.
 */
#include "GLTarget.h"
#include <framework/MyEAGLView.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/PngFile.h>
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/FramebufferBinding.h>
#include <gr/ogles/GLDispatch.h>

using gr::gGL;

namespace framework
{
namespace desktop
{

std::vector<uint32_t> Desktop::readScreen(int& width, int& height)
{
	// Stays 0 by 0, with no pixels returned, if there is no view or GL cannot be made current.
	width = 0;
	height = 0;
	MyEAGLView* view = m_controller ? m_controller->view() : nullptr;
	if (view == nullptr || !makeCurrent())
		return std::vector<uint32_t>();
	const int bw = view->backingWidth();
	const int bh = view->backingHeight();
	std::vector<uint8_t> rgba(size_t(bw) * bh * 4);
	{
		gr::FramebufferBinding binding(gGL, m_target->frameFramebuffer(view->framebuffer()));
		// No padding between rows, as the index computed below assumes.
		gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
		gGL.glReadPixels(0, 0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	}
	const int orientation = m_controller->context() ? m_controller->context()->orientation() : 0;
	logicalSize(bw, bh, orientation, width, height);
	std::vector<uint32_t> out(size_t(width) * height);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			int px = 0;
			int py = 0;
			logicalToBacking(bw, bh, orientation, x, y, px, py);
			// GL rows run bottom-up.
			const uint8_t* p = &rgba[(size_t(bh - 1 - py) * bw + px) * 4];
			// Packed as ARGB: opaque red, read as the bytes 255, 0, 0, 255, becomes 0xFFFF0000.
			out[size_t(y) * width + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
		}
	}
	return out;
}

void Desktop::writeScreenshots()
{
	if (m_pendingScreenshots.empty())
		return;
	int width = 0;
	int height = 0;
	// One read serves all the files pending for this tick.
	const std::vector<uint32_t> pixels = readScreen(width, height);
	for (const std::string& file : m_pendingScreenshots)
		writePng(file, width, height, pixels);
	m_pendingScreenshots.clear();
}

} // desktop
} // framework
