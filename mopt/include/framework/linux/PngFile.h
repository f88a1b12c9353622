#ifndef FRAMEWORK_LINUX_PNGFILE_H
#define FRAMEWORK_LINUX_PNGFILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace framework
{
namespace desktop
{

/**
 * Writes width by height pixels (0xAARRGGBB, top row first) as an RGBA PNG file. Throws
 * io::IOException when the file cannot be written.
 */
void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);

} // desktop
} // framework

#endif
