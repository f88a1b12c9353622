#ifndef GR_PIXELBLOCKS_H
#define GR_PIXELBLOCKS_H

#include <gr/SurfaceFormat.h>
#include <cstdint>

namespace gr
{

/**
 * Decodes the four pixels of row y of the 4x4 block holding column x of a DXT1/3/5 or ETC1
 * surface into A8R8G8B8 values. DXT blocks are found through the pitch (bytes per row of
 * blocks); ETC1 blocks are packed row by row, (width + 3) / 4 blocks to a row.
 */
void decodeBlockRow(SurfaceFormat::SurfaceFormatType type, const unsigned char* src, int pitch, int width, int x, int y,
	uint32_t out[4]);

} // gr

#endif
