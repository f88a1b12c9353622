// The 7z C decoder reads archives made by the system's 7zz with each of the methods we meet.
#include "Scratch.h"

#include <7z.h>
#include <7zCrc.h>

#include <algorithm>
#include <cstring>
#include <map>

using namespace platform_test;

namespace
{

// A request for zero bytes gives null instead of whatever malloc(0) returns on the platform.
void* allocate(ISzAllocPtr, size_t size) { return size ? std::malloc(size) : nullptr; }
void release(ISzAllocPtr, void* address) { std::free(address); }
const ISzAlloc s_alloc = {allocate, release};

// An in-memory archive behind the decoder's seekable input interface.
struct MemoryStream
{
	// Must stay the first member: the callbacks receive a pointer to vt and cast it back to the
	// whole MemoryStream.
	ISeekInStream vt;
	const std::vector<unsigned char>* data;
	size_t pos;

	static SRes read(ISeekInStreamPtr p, void* buf, size_t* size)
	{
		MemoryStream* self = reinterpret_cast<MemoryStream*>(const_cast<ISeekInStream*>(p));
		// Gives at most what is left, and zero bytes with SZ_OK at the end. seek keeps pos within
		// the data, so the subtraction cannot wrap.
		size_t n = std::min(*size, self->data->size() - self->pos);
		std::memcpy(buf, self->data->data() + self->pos, n);
		self->pos += n;
		*size = n;
		return SZ_OK;
	}
	static SRes seek(ISeekInStreamPtr p, Int64* pos, ESzSeek origin)
	{
		MemoryStream* self = reinterpret_cast<MemoryStream*>(const_cast<ISeekInStream*>(p));
		// The offset counts from the start, the current position or the end: -32 from the end of
		// 100 bytes gives 68. A target equal to the size is allowed, and the new position is
		// handed back through pos.
		Int64 base = origin == SZ_SEEK_SET ? 0 : origin == SZ_SEEK_CUR ? Int64(self->pos) : Int64(self->data->size());
		Int64 target = base + *pos;
		if (target < 0 || target > Int64(self->data->size()))
			return SZ_ERROR_READ;
		self->pos = size_t(target);
		*pos = target;
		return SZ_OK;
	}
};

// Entry name -> contents.
std::map<std::string, std::string> extractAll(const std::vector<unsigned char>& archive)
{
	MemoryStream stream{{MemoryStream::read, MemoryStream::seek}, &archive, 0};
	std::vector<Byte> lookBuffer(1 << 14);
	CLookToRead2 look;
	LookToRead2_CreateVTable(&look, False);
	look.buf = lookBuffer.data();
	look.bufSize = lookBuffer.size();
	look.realStream = &stream.vt;
	LookToRead2_INIT(&look);

	// The checksum table must be filled before the decoder verifies its first CRC.
	CrcGenerateTable();
	CSzArEx db;
	SzArEx_Init(&db);
	std::map<std::string, std::string> entries;
	SRes res = SzArEx_Open(&db, &look.vt, &s_alloc, &s_alloc);
	EXPECT_EQ(res, SZ_OK);
	// These three carry the decoded block from one SzArEx_Extract call to the next, so files that
	// share a block are not decoded again.
	UInt32 blockIndex = 0xFFFFFFFF;
	Byte* out = nullptr;
	size_t outSize = 0;
	for (UInt32 i = 0; res == SZ_OK && i < db.NumFiles; ++i)
	{
		// With a null buffer the call returns the length in UTF-16 units, terminator included; the
		// loop below leaves that terminator out.
		std::vector<UInt16> name(SzArEx_GetFileNameUtf16(&db, i, nullptr));
		SzArEx_GetFileNameUtf16(&db, i, name.data());
		std::string entryName;
		for (size_t k = 0; k + 1 < name.size(); ++k)
			entryName += char(name[k]); // the fixture names are ASCII
		size_t offset = 0, size = 0;
		res = SzArEx_Extract(&db, &look.vt, i, &blockIndex, &out, &outSize, &offset, &size, &s_alloc, &s_alloc);
		EXPECT_EQ(res, SZ_OK) << entryName;
		if (res == SZ_OK)
			entries[entryName].assign(reinterpret_cast<const char*>(out) + offset, size);
	}
	// out is freed once, after the loop, because the entries were copied from it at their offsets.
	ISzAlloc_Free(&s_alloc, out);
	SzArEx_Free(&db, &s_alloc);
	return entries;
}

} // namespace

TEST(SevenZip, ArchivesMadeBy7zzDecode)
{
	std::string text;
	for (int i = 0; i < 400; ++i)
		text += "line " + std::to_string(i) + " of a script that compresses well\n";
	std::string binary;
	for (int i = 0; i < 5000; ++i)
		binary += char((i * 7919) >> 3);
	ScratchFolder scratch;
	std::string a = scratch.path("a.lua"), b = scratch.path("b.bin");
	writeFile(a, text);
	writeFile(b, binary);

	for (const char* method : {"LZMA", "LZMA2", "PPMd"})
	{
		SCOPED_TRACE(method);
		std::string archive = scratch.path(std::string(method) + ".7z");
		ASSERT_NO_FATAL_FAILURE(runTool("7zz a -bso0 -bsp0 -m0=" + std::string(method) + " " + shellQuoted(archive) +
			" " + shellQuoted(a) + " " + shellQuoted(b)));
		// 7zz stores a file given by its full path under its bare name, so the keys are the parts
		// after the last slash.
		std::map<std::string, std::string> expected = {
			{a.substr(a.rfind('/') + 1), text}, {b.substr(b.rfind('/') + 1), binary}};
		EXPECT_EQ(extractAll(readFile(archive)), expected);
	}
}
