/*
 * Builds BMP, TGA, NTX, PVR and PNG files in memory, serves them through a seekable stream, and
 * turns decoded surfaces into pixels that tests can compare. The bytes() methods write
 * little-endian header fields in file order, then any colour map, then the pixel data; PNG goes
 * through libpng instead. The hand-written formats take their field values unchecked, so a test
 * can describe a file whose header and data disagree. readArgb and decodeWithImageMagick both give
 * 0xAARRGGBB values, so their results compare directly.
 */
#include "ImageFixtures.h"
#include "ImgHuffman16Encoder.h"
#include <lang/Throwable.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>
#include <png.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Delivers the smallest of the request, the bytes left and the per-call limit: 4 bytes asked of 5
// with a limit of 2 give 2. A negative size counts as 0, and m_pos never passes the end, so the
// subtraction cannot wrap.
int ImgTestStream::read(void* data, int size)
{
	size_t n = size > 0 ? static_cast<size_t>(size) : 0;
	if (n > m_data.size() - m_pos)
		n = m_data.size() - m_pos;
	if (m_maxRead > 0 && n > static_cast<size_t>(m_maxRead))
		n = m_maxRead;
	if (n > 0)
		std::memcpy(data, m_data.data() + m_pos, n);
	m_pos += n;
	return static_cast<int>(n);
}

bool ImgTestStream::seek(int offset, SeekMode mode)
{
	int64_t base = mode == SEEKMODE_BEGIN ? 0 : mode == SEEKMODE_CURRENT ? m_pos : m_data.size();
	if (mode != SEEKMODE_BEGIN && mode != SEEKMODE_CURRENT && mode != SEEKMODE_END)
		return false;
	// Signed 64-bit arithmetic lets a target before the start come out negative and be refused.
	// The end itself is allowed, and a refused seek leaves the position alone.
	const int64_t target = base + offset;
	if (target < 0 || target > static_cast<int64_t>(m_data.size()))
		return false;
	m_pos = static_cast<size_t>(target);
	return true;
}

void putU16(Bytes& b, int v)
{
	b.push_back(static_cast<uint8_t>(v & 0xFF));
	b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void putU32(Bytes& b, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

Bytes ImgBmpFixture::bytes() const
{
	Bytes info;
	const bool os2 = headerSize == 12;
	const int entryBytes = os2 ? 3 : 4;
	putU32(info, headerSize);
	// Size 12 means 16-bit dimensions and 3-byte palette entries. Any other size takes the 40-byte
	// layout, padded with zeros up to headerSize.
	if (os2)
	{
		putU16(info, width);
		putU16(info, height);
		putU16(info, planes);
		putU16(info, bits);
	}
	else
	{
		putU32(info, static_cast<uint32_t>(width));
		putU32(info, static_cast<uint32_t>(height));
		putU16(info, planes);
		putU16(info, bits);
		putU32(info, compression);
		putU32(info, 0); // image size
		putU32(info, 2835);
		putU32(info, 2835);
		putU32(info, static_cast<uint32_t>(colorsUsed));
		putU32(info, 0);
		while (info.size() < headerSize)
			info.push_back(0);
	}
	Bytes map;
	for (uint32_t c : palette)
	{
		map.push_back(static_cast<uint8_t>(c));
		map.push_back(static_cast<uint8_t>(c >> 8));
		map.push_back(static_cast<uint8_t>(c >> 16));
		if (entryBytes == 4)
			map.push_back(0);
	}

	Bytes out;
	out.push_back('B');
	out.push_back('M');
	// The 14 is the file header: two letters and three 32-bit fields. An explicit dataOffset
	// changes only the declared numbers, not where the rows land. A 2 x 2 image at 24 bits has
	// offset 14 + 40 = 54, pitch 8 and size 70.
	const int64_t offset =
		dataOffset >= 0 ? dataOffset : static_cast<int64_t>(14 + info.size() + map.size() + extraGap);
	const int p = pitch(width, bits);
	const size_t n = rows.size();
	putU32(out, static_cast<uint32_t>(offset + p * n));
	putU32(out, 0);
	putU32(out, static_cast<uint32_t>(offset));
	append(out, info);
	append(out, map);
	out.insert(out.end(), extraGap, 0xEE);
	for (size_t i = 0; i < n; ++i)
	{
		const Bytes& row = rows[height < 0 ? i : n - 1 - i];
		Bytes padded(row);
		// The filler is not zero, so padding taken for pixels shows up. A row longer than the
		// pitch would be cut here.
		padded.resize(p, 0xCC);
		append(out, padded);
	}
	return out;
}

Bytes ImgTgaFixture::bytes() const
{
	Bytes out;
	out.push_back(static_cast<uint8_t>(idLength));
	out.push_back(static_cast<uint8_t>(colorMapType));
	out.push_back(static_cast<uint8_t>(imageType));
	putU16(out, firstEntry);
	putU16(out, colorMapLength);
	out.push_back(static_cast<uint8_t>(entryBits));
	putU16(out, 0);
	putU16(out, 0);
	putU16(out, width);
	putU16(out, height);
	out.push_back(static_cast<uint8_t>(depth));
	out.push_back(static_cast<uint8_t>(descriptor));
	for (int i = 0; i < idLength; ++i)
		out.push_back(static_cast<uint8_t>('a' + i % 26));
	append(out, colorMap);
	append(out, data);
	return out;
}

Bytes ImgNtxFixture::bytes() const
{
	Bytes out;
	putU16(out, version);
	putU16(out, width);
	putU16(out, height);
	putU16(out, format);
	putU16(out, colorMapCount);
	putU16(out, flags | (compressed ? 2 : 0));
	putU16(out, reserved);
	if (!compressed)
	{
		append(out, body);
		return out;
	}
	// Two bytes make a unit, low byte first, and an odd last byte gets a zero high half: 1, 2, 3
	// becomes 0x0201, 0x0003.
	std::vector<uint16_t> units;
	for (size_t i = 0; i < body.size(); i += 2)
		units.push_back(static_cast<uint16_t>(body[i] | (i + 1 < body.size() ? body[i + 1] << 8 : 0)));
	// The override changes the declared count alone; the encoded stream still holds every unit.
	putU32(out, static_cast<uint32_t>(unitsOverride >= 0 ? unitsOverride : static_cast<int64_t>(units.size())));
	append(out, ImgHuffman16Encoder::encode(units));
	return out;
}

Bytes ImgPvrFixture::bytes() const
{
	Bytes out;
	// Thirteen 32-bit fields make 52 bytes whatever headerSize says. Height goes before width.
	putU32(out, headerSize);
	putU32(out, height);
	putU32(out, width);
	putU32(out, mipMapCount);
	putU32(out, flags);
	putU32(out, static_cast<uint32_t>(data.size()));
	putU32(out, bitCount);
	for (int i = 0; i < 4; ++i)
		putU32(out, 0); // channel masks
	putU32(out, identifier);
	putU32(out, surfaceCount);
	append(out, data);
	return out;
}

namespace
{
void pngWrite(png_structp png, png_bytep data, size_t length)
{
	Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + length);
}

// Needed although empty: without a flush function libpng uses its own, which takes the io pointer
// for a FILE*, and here it is a Bytes*.
void pngFlush(png_structp) {}
} // namespace

Bytes ImgPngFixture::bytes() const
{
	// Every C++ object exists before setjmp, so a jump back skips no constructor or destructor.
	Bytes out;
	std::vector<png_color> plte;
	std::vector<png_bytep> pointers;
	png_color_16 colour;
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	// libpng reports an error by jumping back here with a non-zero value. png and info were set
	// earlier and not changed since, so they can still be freed.
	if (setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		ADD_FAILURE() << "libpng could not write the fixture";
		return Bytes();
	}
	png_set_write_fn(png, &out, pngWrite, pngFlush);
	png_set_IHDR(png, info, width, height, bitDepth, colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	for (uint32_t c : palette)
	{
		png_color e;
		e.red = static_cast<png_byte>(c >> 16);
		e.green = static_cast<png_byte>(c >> 8);
		e.blue = static_cast<png_byte>(c);
		plte.push_back(e);
	}
	if (!plte.empty())
		png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
	std::memset(&colour, 0, sizeof(colour));
	// At most one kind of transparency is written: palette alphas win over the grey level, and
	// that wins over the RGB colour.
	if (!trnsAlpha.empty())
		png_set_tRNS(png, info, trnsAlpha.data(), static_cast<int>(trnsAlpha.size()), nullptr);
	else if (trnsGrey >= 0)
	{
		colour.gray = static_cast<png_uint_16>(trnsGrey);
		png_set_tRNS(png, info, nullptr, 0, &colour);
	}
	else if (trnsRgb[0] >= 0)
	{
		colour.red = static_cast<png_uint_16>(trnsRgb[0]);
		colour.green = static_cast<png_uint_16>(trnsRgb[1]);
		colour.blue = static_cast<png_uint_16>(trnsRgb[2]);
		png_set_tRNS(png, info, nullptr, 0, &colour);
	}
	// libpng keeps these pointers, not copies of the pixels, and reads one per image row, so rows
	// needs at least height entries.
	for (const Bytes& r : rows)
		pointers.push_back(const_cast<png_bytep>(r.data()));
	png_set_rows(png, info, pointers.data());
	png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
	png_destroy_write_struct(&png, &info);
	return out;
}

Bytes readAs(img::ImageReader& reader, gr::SurfaceFormat format)
{
	const int w = reader.surfaceWidth();
	const int h = reader.surfaceHeight();
	Bytes out(format.getMemoryUsage(w, h));
	reader.readSurface(out.data(), format.getMemoryUsage(w, 1), w, h, format, nullptr, gr::SurfaceFormat());
	return out;
}

std::vector<uint32_t> readArgb(img::ImageReader& reader)
{
	Bytes raw = readAs(reader, gr::SurfaceFormat::A8R8G8B8);
	std::vector<uint32_t> out(raw.size() / 4);
	std::memcpy(out.data(), raw.data(), raw.size());
	return out;
}

bool decodeWithImageMagick(const Bytes& file, const char* suffix, std::vector<uint32_t>* argb)
{
	if (std::system("convert -version >/dev/null 2>&1") != 0)
		return false;
	const fixture::ScratchFolder scratch("imgfixture");
	const std::string path = scratch.write(std::string("image.") + suffix, std::string(file.begin(), file.end()));
	const std::string command = "convert " + fixture::shellQuoted(path) + " -auto-orient -depth 8 rgba:-";
	FILE* p = popen(command.c_str(), "r");
	if (!p)
		return false;
	Bytes rgba;
	uint8_t buf[4096];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), p)) > 0)
		rgba.insert(rgba.end(), buf, buf + n);
	const int status = pclose(p);
	// A failed conversion also gives false, and argb is still untouched at this point.
	if (status != 0)
		return false;
	argb->clear();
	for (size_t i = 0; i + 3 < rgba.size(); i += 4)
		argb->push_back(
			(static_cast<uint32_t>(rgba[i + 3]) << 24) | (rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
	return true;
}

std::string messageOf(const lang::Throwable& e) { return e.getMessage().format().c_str(); }
