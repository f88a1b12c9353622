#ifndef TESTS_SUPPORT_RESOURCEPACKER_H
#define TESTS_SUPPORT_RESOURCEPACKER_H

// Writes resource files for the tests: the big-endian chunked container ("MOPT", a length,
// then tag / size / body chunks) and the bodies of sprite sheets and bitmap fonts, in the
// container or in the older body-only form. The encodings are the resource packer's own
// (tools/ResourceFormat.h); what this adds is the malformed forms the readers must refuse:
// other versions, sizes and lengths that do not match the data. Other kinds build their
// bodies with ResourceBytes and add them with ResourcePacker::chunk.
#include <tools/ByteWriter.h>
#include <tools/ResourceFormat.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fixture
{

/** A growing block of big-endian values. */
typedef tools::ByteWriter ResourceBytes;

/** One named rectangle of a sprite sheet. */
typedef tools::SpriteRecord SpriteRecord;

/** One glyph of a bitmap font. */
typedef tools::GlyphRecord GlyphRecord;

/**
 * A container built chunk by chunk. container() gives the file's bytes: "MOPT", the length of
 * what follows (or the length given) and the chunks in the order added.
 */
class ResourcePacker
{
public:
	/** A chunk with the tag, the body's size and the body. */
	ResourcePacker& chunk(const char* tag, const std::vector<unsigned char>& body)
	{
		return chunk(tag, body, static_cast<int64_t>(body.size()));
	}

	/** A chunk whose size field says size, whatever the body holds (for malformed files). */
	ResourcePacker& chunk(const char* tag, const std::vector<unsigned char>& body, int64_t size)
	{
		m_chunks.tag(tag).int32(size).raw(body);
		return *this;
	}

	/** Bytes appended as they are, after the chunks so far. */
	ResourcePacker& raw(const std::vector<unsigned char>& bytes)
	{
		m_chunks.raw(bytes);
		return *this;
	}

	std::vector<unsigned char> container() const { return container(static_cast<int64_t>(m_chunks.bytes.size())); }

	/** The container with its length field set to length. */
	std::vector<unsigned char> container(int64_t length) const
	{
		ResourceBytes file;
		file.tag("MOPT").int32(length).raw(m_chunks.bytes);
		return file.bytes;
	}

	/** A sprite sheet body; with a version it is a chunk body, without one the older file form. */
	static std::vector<unsigned char> spriteSheetBody(
		const std::string& image, const std::vector<SpriteRecord>& sprites, bool withVersion = true, int version = 1)
	{
		return versioned(tools::body::spriteSheet(image, sprites), withVersion, version);
	}

	/** A bitmap font body; with a version it is a chunk body, without one the older file form. */
	static std::vector<unsigned char> fontBody(const std::string& image, int leading, int tracking,
		const std::vector<GlyphRecord>& glyphs, bool withVersion = true, int version = 1)
	{
		return versioned(tools::body::font(image, leading, tracking, glyphs), withVersion, version);
	}

	/** Writes bytes to a file; aborts the test program when the file cannot be written. */
	static void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
	{
		FILE* f = fopen(path.c_str(), "wb");
		if (f == nullptr)
			abort();
		if (!bytes.empty() && fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
			abort();
		fclose(f);
	}

private:
	ResourceBytes m_chunks;

	static std::vector<unsigned char> versioned(const std::vector<unsigned char>& body, bool withVersion, int version)
	{
		ResourceBytes b;
		if (withVersion)
			b.int16(version);
		return b.raw(body).bytes;
	}
};

} // namespace fixture

#endif
