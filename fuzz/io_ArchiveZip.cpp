// Opens arbitrary bytes as a zip archive and extracts every entry it lists.
#include <io/ByteArrayInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <lang/Throwable.h>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::ByteArrayInputStream in(data, int(size));
	try
	{
		io::ZipFileInputStream zip(in, io::ZipFileInputStream::FILEFORMAT_ZIP);
		for (int i = 0; i < 64; ++i)
		{
			zip.getEntryName(i);
			try
			{
				delete zip.getEntryStream(i);
			}
			catch (const lang::Throwable&)
			{
			}
		}
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
