#ifndef FRAMEWORK_LINUX_FRAMEREADER_H
#define FRAMEWORK_LINUX_FRAMEREADER_H

#include <gr/ogles/GLDispatch.h>
#include <cstdint>
#include <vector>

namespace framework
{
namespace desktop
{

/**
 * Reads a frame out of a framebuffer of the current context and turns it upright into 32-bit
 * pixels: a 565 colour buffer as it is stored (GL's own read format for it, a plain copy), any
 * other as BGRA.
 */
class FrameReader
{
public:
	/** Reads through gl; readBgra says whether the context reads BGRA (GL_EXT_read_format_bgra). */
	FrameReader(const gr::GLDispatch& gl, bool readBgra);

	/**
	 * The framebuffer's pixels of width by height, bottom row first, once they are drawn. The
	 * framebuffer binding is put back afterwards (the rendering context does not shadow it).
	 */
	void read(GLuint framebuffer, int width, int height);

	/** Whether the last frame read was 565. */
	bool is565() const { return m_read565; }

	/** The last frame read, upright for the orientation, as turnFrame writes it. */
	void turn(int orientation, uint32_t* dst, int dstPitch) const;

private:
	const gr::GLDispatch& m_gl;
	bool m_readBgra;
	bool m_read565;
	int m_width;
	int m_height;
	std::vector<uint32_t> m_frame;
	std::vector<uint16_t> m_frame565;
};

} // desktop
} // framework

#endif
