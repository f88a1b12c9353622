#ifndef TOOLS_RESOURCEFORMAT_H
#define TOOLS_RESOURCEFORMAT_H

#include <tools/ByteWriter.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace tools
{

/** One named rectangle of a sprite sheet, its pivot an offset from the top-left corner. */
struct SpriteRecord
{
	std::string name;
	int x, y, width, height, pivotX, pivotY;
};

/** One glyph of a bitmap font: a UTF-16 code unit, its rectangle and its baseline. */
struct GlyphRecord
{
	unsigned code;
	int x, y, width, height, baseline;
};

/** One part of a composite: a sprite name and where the sprite's pivot goes. */
struct CompoPart
{
	std::string sprite;
	int x, y;
};

/** One composite sprite: its name and its parts in drawing order. */
struct CompoRecord
{
	std::string name;
	std::vector<CompoPart> parts;
};

typedef std::vector<std::string> Strings;
typedef std::vector<unsigned char> Bytes;

/**
 * The bodies of the resource chunks, without their version field. A sheet's or a font's body
 * without a version is also the whole file in the older form.
 */
namespace body
{

/** "SPRT": the image name, the sprite count and the sprite records. */
Bytes spriteSheet(const std::string& image, const std::vector<SpriteRecord>& sprites);

/** "FONT": the image name, leading, tracking, the glyph count and the glyph records. */
Bytes font(const std::string& image, int leading, int tracking, const std::vector<GlyphRecord>& glyphs);

/** "COMP": the composite count and the composite records. */
Bytes compoSprites(const std::vector<CompoRecord>& composites);

/** A sub-chunk of a "TEXT" body: the tag, the body's size and the body. */
Bytes subChunk(const char* tag, const Bytes& content);

/** "LDAT": an int16 count and the locale codes. */
Bytes localeCodes(const Strings& codes);

/** "LIDS": an int16 count and the text ids. */
Bytes textIds(const Strings& ids);

/** "TXGP": the texts of one locale in the order of the ids, without a count. */
Bytes texts(const Strings& texts);

/** "TEXT": the locale codes, the ids and one "TXGP" per locale, in the order of the codes. */
Bytes textGroupSet(const Strings& codes, const Strings& ids, const std::vector<Strings>& textsByLocale);

} // body

/**
 * A resource file: "MOPT", the length of what follows, then the chunks in the order added,
 * each a tag, the body's size (with its version field) and the body.
 */
class ResourceContainer
{
public:
	/** Adds a chunk whose body starts with the int16 version. */
	ResourceContainer& chunk(const char* tag, const Bytes& bodyWithoutVersion, int version = 1);

	/** The whole file. */
	Bytes bytes() const;

private:
	ByteWriter m_chunks;
};

} // tools

#endif
