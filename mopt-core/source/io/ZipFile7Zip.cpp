/*
 * Reads 7z archives through the LZMA SDK's C decoder, which pulls its bytes from an InputStream by
 * way of two callbacks. open() ties the callbacks, the look-ahead buffer and the allocators
 * together and parses the archive's database. readHeader() then lists the entries that are not
 * folders and records their database indexes, which extract() needs to turn a caller's index into
 * a record. The last decoded block stays cached, so further entries from it need no new decoding.
 * The methods return SDK codes, with SZ_OK for success.
 */
#include <io/ZipFile7Zip.h>

#include <io/InputStream.h>

#include <7zAlloc.h>
#include <7zCrc.h>

#include <climits>
#include <cstring>

namespace io
{

static MoptSeekInStream* adapterOf(ISeekInStreamPtr p)
{
	// vt is the adapter's first member.
	return reinterpret_cast<MoptSeekInStream*>(const_cast<ISeekInStream*>(p));
}

SRes Read_MoptFile(ISeekInStreamPtr p, void* buf, size_t* size)
{
	MoptSeekInStream* s = adapterOf(p);
	// The stream counts in int, so a larger request is cut to INT_MAX; the SDK allows a read to
	// return less than was asked.
	const int want = *size > size_t(INT_MAX) ? INT_MAX : int(*size);
	*size = 0;
	try
	{
		const int got = s->in->read(buf, want);
		if (got < 0 || got > want)
			return SZ_ERROR_READ;
		*size = size_t(got);
		// Kept equal to the stream's own position, because Seek_MoptFile computes relative targets
		// from it.
		s->pos += got;
		return SZ_OK;
	}
	catch (...)
	{
		// Nothing may unwind through the decoder's C frames.
		return SZ_ERROR_READ;
	}
}

SRes Seek_MoptFile(ISeekInStreamPtr p, Int64* pos, ESzSeek origin)
{
	MoptSeekInStream* s = adapterOf(p);
	const Int64 offset = *pos;

	InputStream::SeekMode mode;
	Int64 target;
	switch (origin)
	{
	case SZ_SEEK_CUR:
		mode = InputStream::SEEKMODE_CURRENT;
		target = s->pos + offset;
		break;
	case SZ_SEEK_END:
		mode = InputStream::SEEKMODE_END;
		// In an archive of 1000 bytes, offset -32 from the end gives target 968.
		target = Int64(s->size) + offset;
		break;
	default:
		mode = InputStream::SEEKMODE_BEGIN;
		target = offset;
		break;
	}

	// Only positions inside the archive exist; the offset then also fits the stream's int.
	if (offset < INT_MIN || offset > INT_MAX || target < 0 || target > Int64(s->size))
		return SZ_ERROR_READ;
	if (!s->in->seek(int(offset), mode))
		return SZ_ERROR_READ;

	// Recorded only once the stream has moved, so a refused seek leaves both positions as they
	// were.
	s->pos = target;
	*pos = target;
	return SZ_OK;
}

ZipFile7Zip::ZipFile7Zip() :
	m_nameBuffer(nullptr), m_nameCapacity(0), m_blockIndex(0xFFFFFFFF), m_outBuffer(nullptr), m_outBufferSize(0)
{
	std::memset(&m_stream, 0, sizeof(m_stream));
	std::memset(&m_look, 0, sizeof(m_look));
	m_allocMain.Alloc = SzAlloc;
	m_allocMain.Free = SzFree;
	m_allocTemp.Alloc = SzAllocTemp;
	m_allocTemp.Free = SzFreeTemp;
	// An empty but valid database lets the destructor free it even when open() was never called.
	SzArEx_Init(&m_db);
}

ZipFile7Zip::~ZipFile7Zip()
{
	dropCache();
	SzArEx_Free(&m_db, &m_allocMain);
	SzFree(&m_allocMain, m_nameBuffer);
}

int ZipFile7Zip::open(InputStream& in)
{
	const int avail = in.available();
	m_stream.vt.Read = Read_MoptFile;
	m_stream.vt.Seek = Seek_MoptFile;
	m_stream.pos = 0;
	// What is available now is taken as the archive's whole size, which holds only when the stream
	// stands at its beginning. A negative answer counts as empty.
	m_stream.size = avail > 0 ? UInt32(avail) : 0;
	// Borrowed, not owned: extract() still reads through it, so the stream must outlive the last
	// extraction.
	m_stream.in = &in;

	LookToRead2_CreateVTable(&m_look, False);
	m_look.realStream = &m_stream.vt;
	m_look.buf = m_lookBuffer;
	m_look.bufSize = LOOK_BUFFER_SIZE;
	LookToRead2_INIT(&m_look);

	// The table must be filled before the archive is opened, since the SDK checks the headers'
	// CRCs against it.
	CrcGenerateTable();

	SzArEx_Init(&m_db);
	return SzArEx_Open(&m_db, &m_look.vt, &m_allocMain, &m_allocTemp);
}

int ZipFile7Zip::readHeader(lang::Array<lang::String>& names)
{
	for (UInt32 i = 0; i < m_db.NumFiles; ++i)
	{
		if (SzArEx_IsDir(&m_db, i))
			continue;

		// Without a destination the SDK only reports the length in UTF-16 units, its terminator
		// included: "a.txt" gives 6, so a first buffer of 7 units is made.
		const size_t len = SzArEx_GetFileNameUtf16(&m_db, i, nullptr);
		if (len >= m_nameCapacity)
		{
			// One unit more than asked, so the name is terminated whatever the archive holds.
			SzFree(&m_allocMain, m_nameBuffer);
			m_nameCapacity = 0;
			m_nameBuffer = static_cast<UInt16*>(SzAlloc(&m_allocMain, (len + 1) * sizeof(UInt16)));
			if (!m_nameBuffer)
				return SZ_ERROR_MEM;
			m_nameCapacity = len + 1;
		}
		SzArEx_GetFileNameUtf16(&m_db, i, m_nameBuffer);
		m_nameBuffer[len] = 0;

		names.add(lang::String::fromUTF16(m_nameBuffer));
		// Grows in step with names. For the records folder, file, file it becomes 1, 2, so index 0
		// means record 1.
		m_fileRecords.add(int(i));
	}
	return SZ_OK;
}

int ZipFile7Zip::extract(int index, lang::Array<char>& out)
{
	if (index < 0 || index >= m_fileRecords.size())
		return SZ_ERROR_PARAM;
	const UInt32 record = UInt32(m_fileRecords[index]);

	// The entry must fit one array; the decoder would otherwise allocate its whole block first.
	const UInt32 folder = m_db.FileToFolder[record];
	// 0xFFFFFFFF marks an entry without a block, such as an empty file, which has no unpack size
	// to look up.
	if (folder != 0xFFFFFFFF && SzAr_GetFolderUnpackSize(&m_db.db, folder) > UInt64(INT_MAX))
		return SZ_ERROR_MEM;

	size_t offset = 0;
	size_t size = 0;
	// Decodes the whole block unless m_blockIndex shows that m_outBuffer already holds it; offset
	// and size then locate the entry inside the block.
	const SRes res = SzArEx_Extract(&m_db, &m_look.vt, record, &m_blockIndex, &m_outBuffer, &m_outBufferSize, &offset,
		&size, &m_allocMain, &m_allocTemp);
	if (res != SZ_OK)
	{
		// A block that failed to decode must not be served from the cache later.
		dropCache();
		return res;
	}

	out.resize(int(size));
	if (size > 0)
		std::memcpy(out.begin(), m_outBuffer + offset, size);
	return SZ_OK;
}

void ZipFile7Zip::dropCache()
{
	// The SDK allocated this buffer through m_allocMain, so it is freed through the same
	// allocator.
	SzFree(&m_allocMain, m_outBuffer);
	m_outBuffer = nullptr;
	m_outBufferSize = 0;
	m_blockIndex = 0xFFFFFFFF;
}

} // io
