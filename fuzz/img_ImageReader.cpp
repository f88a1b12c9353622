// Fuzz target for the image readers. The first byte picks the file kind (byte % 5: BMP, TGA,
// PNG, NTX, PVR) and the destination format (byte / 5 % 3: A8R8G8B8, the image's own format,
// R5G6B5); the rest is the file. Every surface is read the way the rendering context reads it.
#include <img/ImageReader.h>
#include <io/ByteArrayInputStream.h>
#include <lang/Ptr.h>
#include <lang/Throwable.h>
#include <stddef.h>
#include <stdint.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 24))
		return 0;
	static const io::FileFormat kinds[5] = {
		io::FILEFORMAT_BMP, io::FILEFORMAT_TGA, io::FILEFORMAT_PNG, io::FILEFORMAT_NTX, io::FILEFORMAT_PVR};
	const io::FileFormat kind = kinds[data[0] % 5];
	const int destination = data[0] / 5 % 3;

	io::ByteArrayInputStream in(data + 1, static_cast<int>(size - 1));
	try
	{
		lang::Ptr<img::ImageReader> reader = new img::ImageReader(&in, kind);
		for (int level = 0; level < reader->mipLevels(); ++level)
		{
			const int w = reader->surfaceWidth();
			const int h = reader->surfaceHeight();
			// Large surfaces are valid but only slow the search down.
			if (static_cast<int64_t>(w) * h > (1 << 20))
				break;
			const gr::SurfaceFormat format = destination == 0 ? gr::SurfaceFormat(gr::SurfaceFormat::A8R8G8B8)
				: destination == 1                            ? reader->format()
															  : gr::SurfaceFormat(gr::SurfaceFormat::R5G6B5);
			std::vector<uint8_t> surface(format.getMemoryUsage(w, h));
			reader->readSurface(
				surface.data(), format.getMemoryUsage(w, 1), w, h, format, nullptr, gr::SurfaceFormat());
		}
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
