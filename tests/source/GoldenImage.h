#ifndef TESTS_SOURCE_GOLDENIMAGE_H
#define TESTS_SOURCE_GOLDENIMAGE_H

// Frames compared with stored images (tests/source/drawing/golden/<name>.png, RGB). A pixel differs when
// one channel is more than TOLERANCE away; a frame matches while at most MAX_DIFFERING_PERMILLE of
// its pixels differ (room for another rasteriser's edges). On a mismatch the frame and a diff
// image (differing pixels red over the dimmed frame) are written into the test's scratch folder.
// With MOPT_UPDATE_GOLDEN=1 in the environment the frame is stored instead (see golden/README.md).
#include <gtest/gtest.h>
#include <png.h>
#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace golden
{

const int TOLERANCE = 12;
const int MAX_DIFFERING_PERMILLE = 3;

/** A frame as HeadlessGL reads it: 0xAARRGGBB, top row first. */
struct Frame
{
	int width = 0, height = 0;
	std::vector<uint32_t> pixels;
};

inline bool writePng(const std::string& path, const Frame& frame)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	image.width = png_uint_32(frame.width);
	image.height = png_uint_32(frame.height);
	image.format = PNG_FORMAT_RGB;
	std::vector<unsigned char> rgb(frame.pixels.size() * 3);
	for (size_t i = 0; i < frame.pixels.size(); ++i)
	{
		rgb[i * 3] = (unsigned char)(frame.pixels[i] >> 16);
		rgb[i * 3 + 1] = (unsigned char)(frame.pixels[i] >> 8);
		rgb[i * 3 + 2] = (unsigned char)frame.pixels[i];
	}
	return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

inline bool readPng(const std::string& path, Frame* frame)
{
	png_image image{};
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return false;
	image.format = PNG_FORMAT_RGB;
	std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
	if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
		return false;
	frame->width = int(image.width);
	frame->height = int(image.height);
	frame->pixels.resize(size_t(frame->width) * size_t(frame->height));
	for (size_t i = 0; i < frame->pixels.size(); ++i)
		frame->pixels[i] = 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
	return true;
}

inline bool differs(uint32_t a, uint32_t b)
{
	for (int shift = 0; shift < 24; shift += 8)
	{
		const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
		if (d > TOLERANCE || d < -TOLERANCE)
			return true;
	}
	return false;
}

inline std::string scratchFolder()
{
	const char* tmp = getenv("MOPT_TEST_TMP");
	return tmp != nullptr && *tmp ? tmp : "/tmp";
}

/** Whether the frame matches the stored image name, or stores it when asked to. */
inline ::testing::AssertionResult matches(const std::string& name, const Frame& frame)
{
	const std::string stored = std::string(MOPT_GOLDEN_DIR) + "/" + name + ".png";
	const char* update = getenv("MOPT_UPDATE_GOLDEN");
	if (update != nullptr && std::string(update) == "1")
	{
		if (!writePng(stored, frame))
			return ::testing::AssertionFailure() << "cannot write " << stored;
		return ::testing::AssertionSuccess() << "stored " << stored;
	}

	Frame expected;
	if (!readPng(stored, &expected))
		return ::testing::AssertionFailure() << "cannot read " << stored << " (store it with MOPT_UPDATE_GOLDEN=1)";
	if (expected.width != frame.width || expected.height != frame.height)
		return ::testing::AssertionFailure() << name << " is " << expected.width << "x" << expected.height
											 << ", the frame " << frame.width << "x" << frame.height;

	Frame diff = frame;
	size_t differing = 0;
	for (size_t i = 0; i < frame.pixels.size(); ++i)
	{
		if (differs(frame.pixels[i], expected.pixels[i]))
		{
			++differing;
			diff.pixels[i] = 0xFFFF0000u;
		}
		else
		{
			diff.pixels[i] = (frame.pixels[i] >> 2) & 0x3F3F3Fu;
		}
	}
	if (differing * 1000 <= frame.pixels.size() * size_t(MAX_DIFFERING_PERMILLE))
		return ::testing::AssertionSuccess();
	const std::string actualPath = scratchFolder() + "/" + name + "-actual.png";
	const std::string diffPath = scratchFolder() + "/" + name + "-diff.png";
	writePng(actualPath, frame);
	writePng(diffPath, diff);
	return ::testing::AssertionFailure() << differing << " of " << frame.pixels.size() << " pixels differ from "
										 << stored << "; frame: " << actualPath << ", diff: " << diffPath;
}

} // namespace golden

#endif
