// Extracting a 1 MiB entry through io::ZipFileInputStream against calling the 7z decoder and
// minizip directly over the same bytes in memory. Each iteration opens the archive and
// decodes the entry whole into a buffer of its own, as the game's loaders do.
#include <io/ByteArrayInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <support/ShellQuoted.h>

#include <7z.h>
#include <7zAlloc.h>
#include <7zCrc.h>
#include <unzip.h>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// The test archives are made by running the 7zz and zip command-line tools in a temporary
// directory and are then held in memory as strings. For each format, one benchmark extracts entry
// 0 through the io stream classes and another drives the C decoder directly, feeding it through
// callbacks over the same string. Opening the archive is part of each timed iteration, and every
// path checks that ENTRY_SIZE bytes came out. When a tool fails or is absent, the archive is an
// empty string and its benchmarks are skipped with a message.
const int ENTRY_SIZE = 1 << 20;

/** Text-like bytes: words from a small vocabulary, so the coders have work to do. */
std::string entryText()
{
	// The modulus 20 in the loop below is the number of words here; the two must change together.
	static const char* const words[] = {"body", "joint", "sprite", "level", "score", "theme", "wood", "glass", "stone",
		"impulse", "=", "{", "}", "0.25", "120", "-3.5", "\n", "local", "function", "end"};
	std::string s;
	unsigned seed = 12345;
	while (s.size() < size_t(ENTRY_SIZE))
	{
		seed = seed * 1103515245u + 12345u;
		s += words[(seed >> 16) % 20];
		s += ' ';
	}
	// The loop can overshoot by part of a word and its space, so the text is cut to exactly
	// ENTRY_SIZE, the size the extraction checks expect.
	s.resize(ENTRY_SIZE);
	return s;
}

/** The archive made by the given command over one 1 MiB member (built once per kind). */
std::string makeArchive(const std::string& tool, const std::string& out)
{
	// mkdtemp writes the chosen name over the X characters, so this must be a writable array and
	// not a pointer to a literal.
	char dir[] = "/tmp/archive-bench-XXXXXX";
	if (!::mkdtemp(dir))
		return std::string();
	const std::string d = dir;
	FILE* f = std::fopen((d + "/entry.lua").c_str(), "wb");
	const std::string text = entryText();
	std::fwrite(text.data(), 1, text.size(), f);
	// Closing writes out what stdio still buffers; the tool started below would otherwise see a
	// truncated entry.
	std::fclose(f);
	// tool carries its own options and is left for the shell to split, while the directory is
	// quoted. out is relative to that directory because of the cd, which is also why the result is
	// read back from d.
	const std::string cmd = "cd " + fixture::shellQuoted(d) + " && " + tool + " " + out + " entry.lua >/dev/null 2>&1";
	std::string bytes;
	// A non-zero status covers both a missing tool and a failed run; bytes then stays empty, which
	// callers treat as no archive.
	if (std::system(cmd.c_str()) == 0)
	{
		f = std::fopen((d + "/" + out).c_str(), "rb");
		char buf[65536];
		size_t n;
		while (f && (n = std::fread(buf, 1, sizeof(buf), f)) > 0)
			bytes.append(buf, n);
		if (f)
			std::fclose(f);
	}
	std::system(("rm -rf " + fixture::shellQuoted(d)).c_str());
	return bytes;
}

const std::string& archive7z()
{
	// The tool runs on the first call only. An empty result is kept as well, so a missing tool is
	// not tried again.
	static const std::string bytes = makeArchive("7zz a -t7z -m0=LZMA2", "a.7z");
	return bytes;
}

const std::string& archiveZip()
{
	static const std::string bytes = makeArchive("zip -q -X -9", "a.zip");
	return bytes;
}

void readerExtract(benchmark::State& state, const std::string& bytes, io::ZipFileInputStream::FileFormat kind)
{
	if (bytes.empty())
		return state.SkipWithError("archive could not be made (7zz and zip needed)");
	for (auto _ : state)
	{
		// Stream and archive are constructed inside the loop so that opening is timed. The source
		// stream is declared first and is therefore destroyed after the archive object that was
		// built on it.
		io::ByteArrayInputStream in(bytes.data(), int(bytes.size()));
		io::ZipFileInputStream zip(in, kind);
		io::ZipEntryInputStream* entry = zip.getEntryStream(0);
		if (entry->available() != ENTRY_SIZE)
			state.SkipWithError("wrong size");
		benchmark::DoNotOptimize(entry->data());
		// The entry belongs to the caller and is deleted while the archive object still exists.
		delete entry;
	}
	state.SetBytesProcessed(state.iterations() * ENTRY_SIZE);
}

// --- The 7z decoder called directly over memory.

struct MemSeekIn
{
	// Must stay the first member: the callbacks receive a pointer to vt and cast it back to the
	// whole MemSeekIn.
	ISeekInStream vt;
	const std::string* bytes;
	size_t pos;
};

// size is the wanted count on entry and the delivered count on return. With 100 bytes left, a
// request for 16384 yields 100; at the end it yields 0 with SZ_OK, which is how the decoder sees
// the end of the stream.
SRes memRead(ISeekInStreamPtr p, void* buf, size_t* size)
{
	MemSeekIn* s = reinterpret_cast<MemSeekIn*>(const_cast<ISeekInStream*>(p));
	const size_t n = std::min(*size, s->bytes->size() - s->pos);
	std::memcpy(buf, s->bytes->data() + s->pos, n);
	s->pos += n;
	*size = n;
	return SZ_OK;
}

// pos carries the offset in and the resulting absolute position out. In a 1000-byte archive,
// SZ_SEEK_END with -32 gives 968.
SRes memSeek(ISeekInStreamPtr p, Int64* pos, ESzSeek origin)
{
	MemSeekIn* s = reinterpret_cast<MemSeekIn*>(const_cast<ISeekInStream*>(p));
	const Int64 base = origin == SZ_SEEK_CUR ? Int64(s->pos) : origin == SZ_SEEK_END ? Int64(s->bytes->size()) : 0;
	s->pos = size_t(base + *pos);
	*pos = Int64(s->pos);
	return SZ_OK;
}

void Direct7z(benchmark::State& state)
{
	const std::string& bytes = archive7z();
	if (bytes.empty())
		return state.SkipWithError("archive could not be made (7zz and zip needed)");
	// Look-ahead buffer for the archive reader, static so that no iteration pays for allocating
	// it.
	static Byte lookBuf[1 << 14];
	ISzAlloc allocMain = {SzAlloc, SzFree};
	ISzAlloc allocTemp = {SzAllocTemp, SzFreeTemp};
	for (auto _ : state)
	{
		MemSeekIn s = {{memRead, memSeek}, &bytes, 0};
		CLookToRead2 look;
		LookToRead2_CreateVTable(&look, False);
		look.realStream = &s.vt;
		look.buf = lookBuf;
		look.bufSize = sizeof(lookBuf);
		LookToRead2_INIT(&look);
		// The 7z code verifies checksums while opening and extracting, so the table has to exist
		// before SzArEx_Open.
		CrcGenerateTable();
		CSzArEx db;
		SzArEx_Init(&db);
		// Starting state for SzArEx_Extract: with out null there is no previously decoded block to
		// reuse, so the block is decoded in full.
		UInt32 block = 0xFFFFFFFF;
		Byte* out = nullptr;
		size_t outSize = 0, offset = 0, size = 0;
		if (SzArEx_Open(&db, &look.vt, &allocMain, &allocTemp) != SZ_OK ||
			SzArEx_Extract(&db, &look.vt, 0, &block, &out, &outSize, &offset, &size, &allocMain, &allocTemp) != SZ_OK ||
			size != size_t(ENTRY_SIZE))
			state.SkipWithError("7z extraction failed");
		// out holds the whole decoded block, with the entry at offset; the copy gives the entry a
		// buffer of its own.
		std::vector<char> dst(out + offset, out + offset + size);
		// out and the database were both allocated through allocMain, so both are released with
		// its free function.
		SzFree(nullptr, out);
		SzArEx_Free(&db, &allocMain);
		benchmark::DoNotOptimize(dst.data());
	}
	state.SetBytesProcessed(state.iterations() * ENTRY_SIZE);
}
BENCHMARK(Direct7z)->Unit(benchmark::kMillisecond);

void Reader7z(benchmark::State& state) { readerExtract(state, archive7z(), io::ZipFileInputStream::FILEFORMAT_7ZIP); }
BENCHMARK(Reader7z)->Unit(benchmark::kMillisecond);

// --- minizip called directly over memory.

struct MemFile
{
	const std::string* bytes;
	uLong pos;
};

// The opaque pointer doubles as the stream handle: it is non-null, so minizip takes the open as
// successful. The other callbacks use opaque and ignore the handle and the file name.
voidpf ZCALLBACK zOpen(voidpf opaque, const char*, int) { return opaque; }
// Returns the count actually copied, which is shorter than asked near the end and 0 at the end.
uLong ZCALLBACK zRead(voidpf opaque, voidpf, void* buf, uLong size)
{
	MemFile* f = static_cast<MemFile*>(opaque);
	const uLong n = std::min<uLong>(size, f->bytes->size() - f->pos);
	std::memcpy(buf, f->bytes->data() + f->pos, n);
	f->pos += n;
	return n;
}
// Needed only to fill the function table; the archive is opened for reading.
uLong ZCALLBACK zWrite(voidpf, voidpf, const void*, uLong) { return 0; }
long ZCALLBACK zTell(voidpf opaque, voidpf) { return long(static_cast<MemFile*>(opaque)->pos); }
// Returns 0 for success. Seeking to the end with offset 0 puts pos at the archive size, which
// zTell then reports; minizip finds the file length this way.
long ZCALLBACK zSeek(voidpf opaque, voidpf, uLong offset, int origin)
{
	MemFile* f = static_cast<MemFile*>(opaque);
	const long long base = origin == ZLIB_FILEFUNC_SEEK_CUR ? (long long)f->pos
		: origin == ZLIB_FILEFUNC_SEEK_END                  ? (long long)f->bytes->size()
															: 0;
	f->pos = uLong(base + (long long)offset);
	return 0;
}
int ZCALLBACK zClose(voidpf, voidpf) { return 0; }
int ZCALLBACK zError(voidpf, voidpf) { return 0; }

void DirectZip(benchmark::State& state)
{
	const std::string& bytes = archiveZip();
	if (bytes.empty())
		return state.SkipWithError("archive could not be made (7zz and zip needed)");
	for (auto _ : state)
	{
		std::vector<char> dst;
		MemFile f = {&bytes, 0};
		// The initialisers follow the member order of zlib_filefunc_def; the last one, &f, is the
		// opaque pointer handed to each callback.
		zlib_filefunc_def funcs = {zOpen, zRead, zWrite, zTell, zSeek, zClose, zError, &f};
		unzFile zip = unzOpen2("mem", &funcs);
		unz_file_info info;
		int total = 0;
		// Each step depends on the one before. If any fails, total stays 0 and the size check
		// below reports it.
		if (zip && unzGoToFirstFile(zip) == UNZ_OK &&
			unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
			unzOpenCurrentFile(zip) == UNZ_OK)
		{
			// The buffer has the size the archive records, and each read is limited to the space
			// left. Once it is full the request is for 0 bytes, which returns 0 and ends the loop;
			// a negative error code ends it too.
			dst.resize(info.uncompressed_size);
			int n;
			while ((n = unzReadCurrentFile(zip, dst.data() + total, unsigned(dst.size() - total))) > 0)
				total += n;
			unzCloseCurrentFile(zip);
		}
		if (zip)
			unzClose(zip);
		if (total != ENTRY_SIZE)
			state.SkipWithError("zip extraction failed");
		benchmark::DoNotOptimize(dst.data());
	}
	state.SetBytesProcessed(state.iterations() * ENTRY_SIZE);
}
BENCHMARK(DirectZip)->Unit(benchmark::kMillisecond);

void ReaderZip(benchmark::State& state) { readerExtract(state, archiveZip(), io::ZipFileInputStream::FILEFORMAT_ZIP); }
BENCHMARK(ReaderZip)->Unit(benchmark::kMillisecond);

} // namespace
