#include <tools/SevenZipWriter.h>
#include <tools/Utf8.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <zlib.h>
#include <stdint.h>

namespace tools
{

namespace
{

// Property ids of the 7z header.
enum
{
	ID_END = 0x00,
	ID_HEADER = 0x01,
	ID_MAIN_STREAMS_INFO = 0x04,
	ID_FILES_INFO = 0x05,
	ID_PACK_INFO = 0x06,
	ID_UNPACK_INFO = 0x07,
	ID_SIZE = 0x09,
	ID_CRC = 0x0A,
	ID_FOLDER = 0x0B,
	ID_CODERS_UNPACK_SIZE = 0x0C,
	ID_EMPTY_STREAM = 0x0E,
	ID_EMPTY_FILE = 0x0F,
	ID_NAME = 0x11
};

/** Little-endian values and the variable-length numbers of the 7z header. */
class HeaderWriter
{
public:
	std::string bytes;

	void byte(unsigned v) { bytes.push_back(char(v & 0xff)); }

	void uint32(uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			byte(v >> (8 * i));
	}

	void uint64(uint64_t v)
	{
		for (int i = 0; i < 8; ++i)
			byte(unsigned(v >> (8 * i)));
	}

	/** The first byte's leading one bits count the bytes that follow, low bytes first. */
	void number(uint64_t value)
	{
		unsigned first = 0;
		unsigned mask = 0x80;
		int extra;
		for (extra = 0; extra < 8; ++extra)
		{
			if (value < (uint64_t(1) << (7 * (extra + 1))))
			{
				first |= unsigned(value >> (8 * extra));
				break;
			}
			first |= mask;
			mask >>= 1;
		}
		byte(first);
		for (; extra > 0; --extra)
		{
			byte(unsigned(value));
			value >>= 8;
		}
	}

	/** Flags packed eight to a byte, the first flag in the top bit. */
	void bits(const std::vector<bool>& flags)
	{
		unsigned current = 0;
		int used = 0;
		for (bool flag : flags)
		{
			current = (current << 1) | (flag ? 1u : 0u);
			if (++used == 8)
			{
				byte(current);
				current = 0;
				used = 0;
			}
		}
		if (used > 0)
			byte(current << (8 - used));
	}
};

uint32_t crcOf(const std::string& bytes)
{
	return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

/** The name as UTF-16 little-endian code units with a terminating zero unit. */
std::string utf16Name(const std::string& name)
{
	std::vector<uint32_t> codePoints;
	if (!decodeUtf8(name, codePoints))
		lang::throwError(
			lang::Exception(lang::Format("Archive entry name is not UTF-8: {0}", lang::String(name.c_str()))));
	std::string out;
	for (uint16_t unit : toUtf16(codePoints))
	{
		out.push_back(char(unit & 0xff));
		out.push_back(char(unit >> 8));
	}
	out.push_back(0);
	out.push_back(0);
	return out;
}

void writeStreamsInfo(HeaderWriter& h, const std::vector<const ArchiveEntry*>& streams)
{
	h.byte(ID_MAIN_STREAMS_INFO);

	h.byte(ID_PACK_INFO);
	h.number(0); // the packed streams start right after the signature header
	h.number(streams.size());
	h.byte(ID_SIZE);
	for (const ArchiveEntry* e : streams)
		h.number(e->bytes.size());
	h.byte(ID_END);

	h.byte(ID_UNPACK_INFO);
	h.byte(ID_FOLDER);
	h.number(streams.size());
	h.byte(0); // folders inline
	for (size_t i = 0; i < streams.size(); ++i)
	{
		h.number(1); // one coder
		h.byte(0x01); // a simple coder with a one-byte method id, no properties
		h.byte(0x00); // the copy method
	}
	h.byte(ID_CODERS_UNPACK_SIZE);
	for (const ArchiveEntry* e : streams)
		h.number(e->bytes.size());
	h.byte(ID_CRC);
	h.byte(1); // every folder has its CRC
	for (const ArchiveEntry* e : streams)
		h.uint32(crcOf(e->bytes));
	h.byte(ID_END);

	h.byte(ID_END);
}

void writeFilesInfo(HeaderWriter& h, const std::vector<ArchiveEntry>& entries)
{
	h.byte(ID_FILES_INFO);
	h.number(entries.size());

	std::vector<bool> emptyStream;
	bool anyEmpty = false;
	for (const ArchiveEntry& e : entries)
	{
		emptyStream.push_back(e.bytes.empty());
		anyEmpty = anyEmpty || e.bytes.empty();
	}
	if (anyEmpty)
	{
		HeaderWriter flags;
		flags.bits(emptyStream);
		h.byte(ID_EMPTY_STREAM);
		h.number(flags.bytes.size());
		h.bytes += flags.bytes;

		// Every empty stream is an empty file (not a folder): one flag per empty stream.
		std::vector<bool> emptyFile;
		for (bool empty : emptyStream)
			if (empty)
				emptyFile.push_back(true);
		HeaderWriter fileFlags;
		fileFlags.bits(emptyFile);
		h.byte(ID_EMPTY_FILE);
		h.number(fileFlags.bytes.size());
		h.bytes += fileFlags.bytes;
	}

	std::string names;
	for (const ArchiveEntry& e : entries)
		names += utf16Name(e.name);
	h.byte(ID_NAME);
	h.number(names.size() + 1);
	h.byte(0); // names inline
	h.bytes += names;

	h.byte(ID_END);
}

} // namespace

std::string sevenZipArchive(const std::vector<ArchiveEntry>& entries)
{
	std::string packed;
	std::vector<const ArchiveEntry*> streams;
	for (const ArchiveEntry& e : entries)
	{
		if (e.bytes.empty())
			continue;
		streams.push_back(&e);
		packed += e.bytes;
	}

	HeaderWriter header;
	header.byte(ID_HEADER);
	if (!streams.empty())
		writeStreamsInfo(header, streams);
	writeFilesInfo(header, entries);
	header.byte(ID_END);

	HeaderWriter start;
	start.uint64(packed.size()); // where the header starts, after the packed streams
	start.uint64(header.bytes.size());
	start.uint32(crcOf(header.bytes));

	HeaderWriter signature;
	const unsigned char magic[] = {'7', 'z', 0xBC, 0xAF, 0x27, 0x1C, 0, 4};
	for (unsigned char c : magic)
		signature.byte(c);
	signature.uint32(crcOf(start.bytes));
	return signature.bytes + start.bytes + packed + header.bytes;
}

} // tools
