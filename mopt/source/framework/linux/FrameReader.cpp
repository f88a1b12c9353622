/*
 * Copies a framebuffer into memory and turns that copy upright in a separate step. read picks the
 * 565 or the 32-bit buffer and records format and size; turn uses these without touching GL, so
 * read must come first.
 */
#include "FrameReader.h"
#include <framework/linux/FrameTurn.h>
#include <gr/ogles/FramebufferBinding.h>
#include <cstddef>

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace framework
{
namespace desktop
{

FrameReader::FrameReader(const gr::GLDispatch& gl, bool readBgra) :
	m_gl(gl), m_readBgra(readBgra), m_read565(false), m_width(0), m_height(0)
{
}

void FrameReader::read(GLuint framebuffer, int width, int height)
{
	gr::FramebufferBinding binding(m_gl, framebuffer);
	GLint format = 0;
	GLint type = 0;
	m_gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT_OES, &format);
	m_gl.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE_OES, &type);
	m_read565 = format == GL_RGB && type == GL_UNSIGNED_SHORT_5_6_5;
	m_width = width;
	m_height = height;
	// Rows of 565 pixels are packed without padding: 5 pixels take 10 bytes, where GL's default
	// alignment of 4 would make it 12.
	m_gl.glPixelStorei(GL_PACK_ALIGNMENT, 2);
	if (m_read565)
	{
		m_frame565.resize(std::size_t(width) * std::size_t(height));
		m_gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, m_frame565.data());
	}
	else
	{
		m_frame.resize(std::size_t(width) * std::size_t(height));
		m_gl.glReadPixels(0, 0, width, height, m_readBgra ? GL_BGRA_EXT : GL_RGBA, GL_UNSIGNED_BYTE, m_frame.data());
		if (!m_readBgra)
			for (uint32_t& p : m_frame)
				p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
	}
}

void FrameReader::turn(int orientation, uint32_t* dst, int dstPitch) const
{
	if (m_read565)
		turnFrame(m_frame565.data(), m_width, m_height, orientation, dst, dstPitch);
	else
		turnFrame(m_frame.data(), m_width, m_height, orientation, dst, dstPitch);
}

} // desktop
} // framework
