#ifndef TESTS_SUPPORT_RESOURCEPACKER_H
#define TESTS_SUPPORT_RESOURCEPACKER_H

// Writes resource files for the tests: the big-endian chunked container ("MOPT", a length,
// then tag / size / body chunks) and the bodies of sprite sheets and bitmap fonts, in the
// container or in the older body-only form. Other kinds build their bodies with
// ResourceBytes and add them with ResourcePacker::chunk.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fixture
{

/** A growing block of big-endian values. */
class ResourceBytes
{
public:
	std::vector<unsigned char> bytes;

	ResourceBytes& int8(int v)
	{
		bytes.push_back(static_cast<unsigned char>(v));
		return *this;
	}
	ResourceBytes& int16(int v)
	{
		const uint16_t u = static_cast<uint16_t>(v);
		bytes.push_back(static_cast<unsigned char>(u >> 8));
		bytes.push_back(static_cast<unsigned char>(u));
		return *this;
	}
	ResourceBytes& uint16(unsigned v) { return int16(static_cast<int>(v & 0xffffu)); }
	ResourceBytes& int32(int64_t v)
	{
		const uint32_t u = static_cast<uint32_t>(v);
		for (int shift = 24; shift >= 0; shift -= 8)
			bytes.push_back(static_cast<unsigned char>(u >> shift));
		return *this;
	}
	/** Four characters in file order. */
	ResourceBytes& tag(const char* fourChars)
	{
		for (int i = 0; i < 4; ++i)
			bytes.push_back(static_cast<unsigned char>(fourChars[i]));
		return *this;
	}
	/** An int16 byte count, then the UTF-8 bytes without terminator. */
	ResourceBytes& utf(const std::string& text)
	{
		int16(static_cast<int>(text.size()));
		return raw(text);
	}
	ResourceBytes& raw(const std::string& text)
	{
		bytes.insert(bytes.end(), text.begin(), text.end());
		return *this;
	}
	ResourceBytes& raw(const std::vector<unsigned char>& more)
	{
		bytes.insert(bytes.end(), more.begin(), more.end());
		return *this;
	}
};

/** One named rectangle of a sprite sheet. */
struct SpriteRecord
{
	std::string name;
	int x, y, width, height, pivotX, pivotY;
};

/** One glyph of a bitmap font. */
struct GlyphRecord
{
	unsigned code;
	int x, y, width, height, baseline;
};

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
	static std::vector<unsigned char> spriteSheetBody(const std::string& image, const std::vector<SpriteRecord>& sprites,
		bool withVersion = true, int version = 1)
	{
		ResourceBytes b;
		if (withVersion)
			b.int16(version);
		b.utf(image).int16(static_cast<int>(sprites.size()));
		for (const SpriteRecord& s : sprites)
			b.utf(s.name).int16(s.x).int16(s.y).int16(s.width).int16(s.height).int16(s.pivotX).int16(s.pivotY);
		return b.bytes;
	}

	/** A bitmap font body; with a version it is a chunk body, without one the older file form. */
	static std::vector<unsigned char> fontBody(const std::string& image, int leading, int tracking,
		const std::vector<GlyphRecord>& glyphs, bool withVersion = true, int version = 1)
	{
		ResourceBytes b;
		if (withVersion)
			b.int16(version);
		b.utf(image).int16(leading).int16(tracking).int16(static_cast<int>(glyphs.size()));
		for (const GlyphRecord& g : glyphs)
			b.uint16(g.code).int16(g.x).int16(g.y).int16(g.width).int16(g.height).int16(g.baseline);
		return b.bytes;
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
};

} // namespace fixture

#endif
