// The tools' PNG writer: what it writes reads back as the same pixels, and its rows are stored
// unfiltered (the game undoes no filter when it decodes a sheet at launch).
#include <tools/Bitmap.h>
#include <lang/Throwable.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdint>
#include <string>

namespace
{

uint32_t bigEndian(const std::string& bytes, size_t at)
{
	return uint32_t((unsigned char)bytes[at]) << 24 | uint32_t((unsigned char)bytes[at + 1]) << 16 |
		uint32_t((unsigned char)bytes[at + 2]) << 8 | uint32_t((unsigned char)bytes[at + 3]);
}

// The file's chunks of one type, joined.
std::string chunks(const std::string& png, const std::string& type)
{
	std::string joined;
	for (size_t at = 8; at + 12 <= png.size();)
	{
		const uint32_t length = bigEndian(png, at);
		if (png.compare(at + 4, 4, type) == 0)
			joined += png.substr(at + 8, length);
		at += 12 + length;
	}
	return joined;
}

std::string inflated(const std::string& data, size_t size)
{
	std::string out(size, '\0');
	uLongf outSize = uLongf(size);
	EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(&out[0]), &outSize, reinterpret_cast<const Bytef*>(data.data()),
				  uLong(data.size())),
		Z_OK);
	out.resize(outSize);
	return out;
}

// Gradients, noise and transparent edges: pictures the adaptive filters would have filtered.
tools::Bitmap picture(int width, int height)
{
	tools::Bitmap b(width, height);
	uint32_t seed = 7;
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
		{
			seed = seed * 1664525u + 1013904223u;
			unsigned char* p = b.pixel(x, y);
			p[0] = (unsigned char)(x * 7 + y);
			p[1] = (unsigned char)(y * 3);
			p[2] = (unsigned char)(seed >> 24);
			p[3] = (unsigned char)(x == 0 || y == height - 1 ? 0 : x % 3 == 0 ? 128 : 255);
		}
	return b;
}

} // namespace

TEST(Bitmap, PngRowsAreUnfilteredAndReadBackTheSame)
{
	const struct
	{
		int width, height;
	} sizes[] = {{1, 1}, {3, 5}, {64, 17}, {129, 40}};
	for (const auto& size : sizes)
	{
		SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
		const tools::Bitmap b = picture(size.width, size.height);
		const std::string png = tools::encodePng(b);
		EXPECT_EQ(png, tools::encodePng(b));
		const size_t row = size_t(size.width) * 4 + 1;
		const std::string rows = inflated(chunks(png, "IDAT"), row * size_t(size.height));
		ASSERT_EQ(rows.size(), row * size_t(size.height));
		for (int y = 0; y < size.height; ++y)
			EXPECT_EQ(rows[size_t(y) * row], 0) << "row " << y;
		EXPECT_EQ(chunks(png, "sRGB").size(), 1u);
		const tools::Bitmap back = tools::decodePng(png, "back.png");
		ASSERT_EQ(back.width(), b.width());
		ASSERT_EQ(back.height(), b.height());
		EXPECT_EQ(back.rgba(), b.rgba());
	}
}

TEST(Bitmap, AnEmptyPictureIsNoPng) { EXPECT_THROW(tools::encodePng(tools::Bitmap(0, 0)), lang::Throwable); }
