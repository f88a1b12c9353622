#include <io/ZipFileInfoZip.h>

#include <io/InputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <climits>
#include <cstring>

namespace io
{

// The zip library's file functions over our input stream. None of them throws: they are
// called from the library's C frames.

static voidpf ZCALLBACK fopen_stream_func(voidpf opaque, const char*, int)
{
	return static_cast<ZipStreamRecord*>(opaque)->in;
}

static uLong ZCALLBACK fread_stream_func(voidpf opaque, voidpf, void* buf, uLong size)
{
	ZipStreamRecord* rec = static_cast<ZipStreamRecord*>(opaque);
	if (rec->pending)
		return 0;
	const int want = size > uLong(INT_MAX) ? INT_MAX : int(size);
	try
	{
		const int got = rec->in->read(buf, want);
		if (got <= 0)
			return 0;
		rec->pos += uint32_t(got);
		return uLong(got);
	}
	catch (...)
	{
		rec->pending = std::current_exception();
		return 0;
	}
}

static uLong ZCALLBACK fwrite_stream_func(voidpf, voidpf, const void*, uLong) { return 0xFFFFFFFF; }

static long ZCALLBACK ftell_stream_func(voidpf opaque, voidpf)
{
	return long(static_cast<ZipStreamRecord*>(opaque)->pos);
}

static long ZCALLBACK fseek_stream_func(voidpf opaque, voidpf, uLong offset, int origin)
{
	ZipStreamRecord* rec = static_cast<ZipStreamRecord*>(opaque);

	// The library passes negative relative offsets as wrapped unsigned values.
	const long long delta = static_cast<long long>(offset);
	InputStream::SeekMode mode;
	long long target;
	switch (origin)
	{
	case ZLIB_FILEFUNC_SEEK_SET:
		mode = InputStream::SEEKMODE_BEGIN;
		target = delta;
		break;
	case ZLIB_FILEFUNC_SEEK_CUR:
		mode = InputStream::SEEKMODE_CURRENT;
		target = (long long)rec->pos + delta;
		break;
	case ZLIB_FILEFUNC_SEEK_END:
		mode = InputStream::SEEKMODE_END;
		target = (long long)rec->size + delta;
		break;
	default: return -1;
	}

	// A seek outside the archive, or one the stream refuses, is reported as failed.
	if (delta < INT_MIN || delta > INT_MAX || target < 0 || target > (long long)rec->size)
		return -1;
	if (!rec->in->seek(int(delta), mode))
		return -1;
	rec->pos = uint32_t(target);
	return 0;
}

static int ZCALLBACK fclose_stream_func(voidpf, voidpf) { return 0; }

static int ZCALLBACK ferror_stream_func(voidpf opaque, voidpf)
{
	// Asked after a short read inside a header: the archive ends early.
	ZipStreamRecord* rec = static_cast<ZipStreamRecord*>(opaque);
	rec->failed = true;
	return 1;
}

ZipFileInfoZip::ZipFileInfoZip() : m_zip(nullptr)
{
	m_record.pos = 0;
	m_record.size = 0;
	m_record.in = nullptr;
	m_record.failed = false;
}

ZipFileInfoZip::~ZipFileInfoZip()
{
	if (m_zip)
		unzClose(m_zip);
}

void ZipFileInfoZip::raisePending()
{
	if (m_record.pending)
	{
		std::exception_ptr e = m_record.pending;
		m_record.pending = nullptr;
		m_record.failed = false;
		std::rethrow_exception(e);
	}
	if (m_record.failed)
	{
		m_record.failed = false;
		lang::throwError(lang::Exception(lang::Format("Error")));
	}
}

int ZipFileInfoZip::open(InputStream& in)
{
	const int avail = in.available();
	m_record.pos = 0;
	m_record.size = avail > 0 ? uint32_t(avail) : 0;
	m_record.in = &in;
	m_record.pending = nullptr;
	m_record.failed = false;

	zlib_filefunc_def funcs;
	funcs.zopen_file = fopen_stream_func;
	funcs.zread_file = fread_stream_func;
	funcs.zwrite_file = fwrite_stream_func;
	funcs.ztell_file = ftell_stream_func;
	funcs.zseek_file = fseek_stream_func;
	funcs.zclose_file = fclose_stream_func;
	funcs.zerror_file = ferror_stream_func;
	funcs.opaque = &m_record;

	m_zip = unzOpen2("stream", &funcs);
	// An archive the library cannot open is reported by its own code, whatever the reason;
	// a failure of the stream itself passes on.
	if (!m_zip)
		m_record.failed = false;
	raisePending();
	return m_zip ? 0 : 1;
}

int ZipFileInfoZip::readHeader(lang::Array<lang::String>& names)
{
	unz_global_info global;
	int err = unzGetGlobalInfo(m_zip, &global);
	raisePending();
	if (err != UNZ_OK || global.number_entry == 0)
		return err;

	char shortName[256];
	lang::Array<char> longName;
	for (uLong i = 0; i < global.number_entry; ++i)
	{
		unz_file_info info;
		err = unzGetCurrentFileInfo(m_zip, &info, shortName, sizeof(shortName), nullptr, 0, nullptr, 0);
		raisePending();
		if (err != UNZ_OK)
			return err;

		// The library terminates the name only when it fits: take long names whole, terminated.
		const char* name = shortName;
		if (info.size_filename >= sizeof(shortName))
		{
			longName.resize(int(info.size_filename) + 1);
			err = unzGetCurrentFileInfo(m_zip, &info, longName.begin(), uLong(longName.size()), nullptr, 0, nullptr, 0);
			raisePending();
			if (err != UNZ_OK)
				return err;
			longName[int(info.size_filename)] = 0;
			name = longName.begin();
		}
		names.add(lang::String(name));

		err = unzGoToNextFile(m_zip);
		raisePending();
		if (err != UNZ_OK)
			break;
	}
	return err;
}

int ZipFileInfoZip::extract(int index, lang::Array<char>& out)
{
	int err = unzGoToFirstFile(m_zip);
	raisePending();
	if (err < 0)
		return err;
	unz_global_info global;
	err = unzGetGlobalInfo(m_zip, &global);
	raisePending();
	if (err < 0)
		return err;

	for (int moves = 0; moves < index && uLong(moves) < global.number_entry; ++moves)
	{
		err = unzGoToNextFile(m_zip);
		raisePending();
		if (err < 0)
			return err;
	}

	unz_file_info info;
	err = unzGetCurrentFileInfo(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
	raisePending();
	if (err < 0)
		return err;
	if (info.uncompressed_size > uLong(INT_MAX))
		return UNZ_BADZIPFILE;
	err = unzOpenCurrentFile(m_zip);
	raisePending();
	if (err < 0)
		return err;

	// The entry is inflated straight into the array. The size in the header is only trusted as
	// far as the archive could hold it (deflate expands at most about 1032 to 1), so a header
	// that lies costs no huge allocation; beyond that the array grows with the data that arrives.
	const int size = int(info.uncompressed_size);
	const long long bound = (long long)m_record.size * 1032 + 4096;
	out.resize((long long)size < bound ? size : int(bound));
	int total = 0;
	while (total < size)
	{
		if (total == out.size())
			out.resize(size - total < total ? size : total * 2);
		const int got = unzReadCurrentFile(m_zip, out.begin() + total, unsigned(out.size() - total));
		raisePending();
		if (got < 0)
		{
			unzCloseCurrentFile(m_zip);
			return got;
		}
		if (got == 0)
			break;
		total += got;
	}

	// Closing checks the CRC of an entry read to its end.
	err = unzCloseCurrentFile(m_zip);
	raisePending();
	if (err != UNZ_OK)
		return err;
	if (total != size)
		return UNZ_BADZIPFILE;
	return 0;
}

} // io
