#ifndef IO_ZIPFILE7ZIP_H
#define IO_ZIPFILE7ZIP_H

#include <io/ZipFile.h>

#include <7z.h>
#include <7zTypes.h>

namespace io
{

/** The decoder's view of our input stream: its seekable-stream interface and our position. */
struct MoptSeekInStream
{
	ISeekInStream vt;
	Int64 pos;
	UInt32 size;
	InputStream* in;
};

/** Reads up to *size bytes; stores the count read. A failing stream gives the read-error code. */
SRes Read_MoptFile(ISeekInStreamPtr p, void* buf, size_t* size);

/** Moves the stream; a position outside the archive or a refused seek gives the read-error code. */
SRes Seek_MoptFile(ISeekInStreamPtr p, Int64* pos, ESzSeek origin);

/**
 * 7z backend, over the C 7z decoder. Entry i is the i-th file record that is not a directory,
 * both for its name and for its content. The decoded folder (solid block) of the last
 * extraction is kept, so further files of the same block are only copied.
 * Large (the look-ahead buffer is inside): always allocate on the heap.
 */
class ZipFile7Zip : public ZipFile
{
public:
	ZipFile7Zip();
	~ZipFile7Zip() override;

	int open(InputStream& in) override;
	int readHeader(lang::Array<lang::String>& names) override;
	int extract(int index, lang::Array<char>& out) override;

private:
	enum
	{
		LOOK_BUFFER_SIZE = 1 << 14
	};

	MoptSeekInStream m_stream;
	CLookToRead2 m_look;
	Byte m_lookBuffer[LOOK_BUFFER_SIZE];
	CSzArEx m_db;
	ISzAlloc m_allocMain;
	ISzAlloc m_allocTemp;

	UInt16* m_nameBuffer;
	size_t m_nameCapacity;

	UInt32 m_blockIndex;
	Byte* m_outBuffer;
	size_t m_outBufferSize;

	// File record of each listed entry (directory records are left out).
	lang::Array<int> m_fileRecords;

	void dropCache();

	ZipFile7Zip(const ZipFile7Zip&) = delete;
	ZipFile7Zip& operator=(const ZipFile7Zip&) = delete;
};

} // io

#endif
