#ifndef GR_PIXELBLOCKS_H
#define GR_PIXELBLOCKS_H

#include <gr/SurfaceFormat.h>
#include <cstdint>

namespace gr
{

/**
 * Decodes pixel (x, y) of a DXT1/3/5 or ETC1 surface into one A8R8G8B8 value.
 * DXT blocks are found through the pitch (bytes per row of blocks); ETC1 blocks are packed
 * row by row, (width + 3) / 4 blocks to a row.
 */
uint32_t decodeBlockPixel(SurfaceFormat::SurfaceFormatType type, const unsigned char* src,
	int pitch, int width, int x, int y);

} // gr

#endif
