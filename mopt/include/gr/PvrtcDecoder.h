#ifndef GR_PVRTCDECODER_H
#define GR_PVRTCDECODER_H

#include <gr/SurfaceFormat.h>
#include <cstdint>

namespace gr
{

/**
 * Decodes a PVRTC image (2 or 4 bits per pixel, 64-bit blocks in Morton order) into
 * width x height A8R8G8B8 values, row by row, for devices without PVRTC support.
 * The RGB formats decode with alpha 255. dataSize must cover format.getMemoryUsage(width, height).
 * Throws gr::GraphicsException when format is not a PVRTC format, a side is not a power of
 * two, or the data is too short.
 */
void decodePvrtc(const SurfaceFormat& format, const void* data, int dataSize, int width, int height, uint32_t* argb);

} // gr

#endif
