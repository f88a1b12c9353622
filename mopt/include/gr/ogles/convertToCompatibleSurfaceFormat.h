#ifndef GR_OGLES_CONVERTTOCOMPATIBLESURFACEFORMAT_H
#define GR_OGLES_CONVERTTOCOMPATIBLESURFACEFORMAT_H

#include <gr/SurfaceFormat.h>

namespace gr
{

/**
 * The format in which an OpenGL ES texture or image of the asked format is made: 24-bit RGB as
 * B8G8R8, 32-bit ARGB and palettised formats as A8B8G8R8, ETC1 as itself where the GL takes it
 * (GL_OES_compressed_ETC1_RGB8_texture, asked of GL at every call) and as R5G6B5 elsewhere;
 * every other format unchanged.
 */
SurfaceFormat convertToCompatibleSurfaceFormat(const SurfaceFormat& format);

} // gr

#endif
