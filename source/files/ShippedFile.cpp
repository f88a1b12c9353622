#include <files/ShippedFile.h>
#include <files/encrypt.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileInputStream.h>
#include <io/IOException.h>
#include <io/ZipFileInputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

lang::Array<unsigned char> readWholeStream(io::InputStream& in)
{
	lang::Array<unsigned char> bytes;
	const int size = in.available();
	bytes.resize(size > 0 ? size : 0);
	int done = 0;
	while (done < bytes.size())
	{
		const int n = in.read(bytes.begin() + done, bytes.size() - done);
		if (n <= 0)
			lang::throwError(io::IOException(lang::Format("Failed to read {0}", in.toString())));
		done += n;
	}
	return bytes;
}

ShippedText openShippedText(const lang::String& path, const lang::Array<unsigned char>& key)
{
	ShippedText text;
	lang::Array<unsigned char> plain;
	{
		io::FileInputStream file(path);
		text.fileName = file.toString();
		// A file that does not decipher is damaged or not shipped: say which one.
		if (!decrypt(key, readWholeStream(file), plain))
			lang::throwError(
				lang::Exception(lang::Format("{0} cannot be deciphered with the data key", text.fileName)));
	}
	io::ByteArrayInputStream bytes(plain.begin(), plain.size());
	io::ZipFileInputStream archive(bytes, io::ZipFileInputStream::FILEFORMAT_7ZIP);
	// The entry keeps a copy of its bytes, so it outlives the archive and the byte streams.
	text.entry.reset(archive.getEntryStream(0));
	return text;
}
