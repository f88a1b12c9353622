/*
 * Lays out the binary resource format on top of ByteWriter. The functions in body turn records
 * into chunk bodies, with 16-bit counts ahead of most lists, and ResourceContainer adds tag, size
 * and version to each body. Field order is the format itself, so reordering a chain of calls
 * changes the file.
 */
#include <tools/ResourceFormat.h>

namespace tools
{

namespace body
{

namespace
{

ByteWriter counted(const Strings& strings)
{
	ByteWriter b;
	b.int16(static_cast<int>(strings.size()));
	for (const std::string& s : strings)
		b.utf(s);
	return b;
}

} // namespace

Bytes spriteSheet(const std::string& image, const std::vector<SpriteRecord>& sprites)
{
	ByteWriter b;
	b.utf(image).int16(static_cast<int>(sprites.size()));
	for (const SpriteRecord& s : sprites)
		b.utf(s.name).int16(s.x).int16(s.y).int16(s.width).int16(s.height).int16(s.pivotX).int16(s.pivotY);
	return b.bytes;
}

Bytes font(const std::string& image, int leading, int tracking, const std::vector<GlyphRecord>& glyphs)
{
	ByteWriter b;
	b.utf(image).int16(leading).int16(tracking).int16(static_cast<int>(glyphs.size()));
	for (const GlyphRecord& g : glyphs)
		b.uint16(g.code).int16(g.x).int16(g.y).int16(g.width).int16(g.height).int16(g.baseline);
	return b.bytes;
}

Bytes compoSprites(const std::vector<CompoRecord>& composites)
{
	ByteWriter b;
	b.int16(static_cast<int>(composites.size()));
	for (const CompoRecord& c : composites)
	{
		b.utf(c.name).int16(static_cast<int>(c.parts.size()));
		for (const CompoPart& p : c.parts)
			b.utf(p.sprite).int16(p.x).int16(p.y);
	}
	return b.bytes;
}

// Unlike ResourceContainer::chunk(), this writes no version, and the size covers the content
// alone. A list holding just "en" is 2 + 2 + 2 = 6 bytes, so its sub-chunk takes 14.
Bytes subChunk(const char* tag, const Bytes& content)
{
	ByteWriter b;
	b.tag(tag).int32(static_cast<int64_t>(content.size())).raw(content);
	return b.bytes;
}

Bytes localeCodes(const Strings& codes) { return subChunk("LDAT", counted(codes).bytes); }

Bytes textIds(const Strings& ids) { return subChunk("LIDS", counted(ids).bytes); }

// Writes no count; the texts simply follow one another up to the sub-chunk's size.
Bytes texts(const Strings& texts)
{
	ByteWriter b;
	for (const std::string& t : texts)
		b.utf(t);
	return subChunk("TXGP", b.bytes);
}

Bytes textGroupSet(const Strings& codes, const Strings& ids, const std::vector<Strings>& textsByLocale)
{
	ByteWriter b;
	b.raw(localeCodes(codes)).raw(textIds(ids));
	// One TXGP per locale, without its code: position alone ties it to the list in LDAT, so both
	// must have the same order.
	for (const Strings& t : textsByLocale)
		b.raw(texts(t));
	return b.bytes;
}

} // body

ResourceContainer& ResourceContainer::chunk(const char* tag, const Bytes& bodyWithoutVersion, int version)
{
	// The size includes the two version bytes: a 10-byte body is stored with size 12 and takes 20
	// bytes in all.
	m_chunks.tag(tag).int32(static_cast<int64_t>(bodyWithoutVersion.size()) + 2).int16(version).raw(bodyWithoutVersion);
	return *this;
}

// Builds the file afresh from the chunks so far, and its size field leaves out the 8 header bytes.
Bytes ResourceContainer::bytes() const
{
	ByteWriter file;
	file.tag("MOPT").int32(static_cast<int64_t>(m_chunks.bytes.size())).raw(m_chunks.bytes);
	return file.bytes;
}

} // tools
