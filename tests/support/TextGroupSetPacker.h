#ifndef TESTS_SUPPORT_TEXTGROUPSETPACKER_H
#define TESTS_SUPPORT_TEXTGROUPSETPACKER_H

// Writes the bodies of text group set files for the tests: the "TEXT" chunk body with its
// sub-chunks ("LDAT" locale codes, "LIDS" text ids, "TXGP" the texts of one locale), encoded by
// the resource packer's own code (tools/ResourceFormat.h), in any order and version; and the
// older file form without the container, which only the tests write. Containers come from
// ResourcePacker.
#include <support/ResourcePacker.h>

#include <string>
#include <vector>

namespace fixture
{

typedef tools::Strings Strings;

class TextGroupSetPacker
{
public:
	/** A sub-chunk: tag, the body's size, the body. */
	static std::vector<unsigned char> subChunk(const char* tag, const ResourceBytes& body)
	{
		return tools::body::subChunk(tag, body.bytes);
	}

	/** "LDAT": an int16 count and the locale codes. */
	static std::vector<unsigned char> localeCodes(const Strings& codes) { return tools::body::localeCodes(codes); }

	/** "LIDS": an int16 count and the text ids. */
	static std::vector<unsigned char> textIds(const Strings& ids) { return tools::body::textIds(ids); }

	/** "TXGP": the texts of one locale in the order of the ids, without a count. */
	static std::vector<unsigned char> texts(const Strings& texts) { return tools::body::texts(texts); }

	/** A "TEXT" chunk body: the version, then the sub-chunks as given. */
	static std::vector<unsigned char> textBody(
		const std::vector<std::vector<unsigned char>>& subChunks, int version = 1)
	{
		ResourceBytes b;
		b.int16(version);
		for (const std::vector<unsigned char>& s : subChunks)
			b.raw(s);
		return b.bytes;
	}

	/** A "TEXT" chunk body with the codes, the ids and one "TXGP" per entry of textsByLocale. */
	static std::vector<unsigned char> textBody(
		const Strings& codes, const Strings& ids, const std::vector<Strings>& textsByLocale)
	{
		ResourceBytes b;
		return b.int16(1).raw(tools::body::textGroupSet(codes, ids, textsByLocale)).bytes;
	}

	/** A whole file holding one "TEXT" chunk of textBody(codes, ids, textsByLocale). */
	static std::vector<unsigned char> file(
		const Strings& codes, const Strings& ids, const std::vector<Strings>& textsByLocale)
	{
		return ResourcePacker().chunk("TEXT", textBody(codes, ids, textsByLocale)).container();
	}

	/**
	 * The older file form: a first byte, the locale block's length, the block (int8 count and
	 * codes), the int16 id count and ids, one int32 per locale giving the distance from the end
	 * of that entry to the locale's first text, then every locale's texts.
	 */
	static std::vector<unsigned char> olderFile(
		const Strings& codes, const Strings& ids, const std::vector<Strings>& textsByLocale)
	{
		ResourceBytes block;
		block.int8(static_cast<int>(codes.size()));
		for (const std::string& c : codes)
			block.utf(c);

		std::vector<ResourceBytes> textBlocks(textsByLocale.size());
		for (size_t i = 0; i < textsByLocale.size(); ++i)
			for (const std::string& t : textsByLocale[i])
				textBlocks[i].utf(t);

		ResourceBytes b;
		b.int8(1).int32(static_cast<int64_t>(block.bytes.size())).raw(block.bytes);
		b.raw(counted(ids).bytes);
		const int n = static_cast<int>(textsByLocale.size());
		int64_t before = 0;
		for (int i = 0; i < n; ++i)
		{
			b.int32(4 * (n - 1 - i) + before);
			before += static_cast<int64_t>(textBlocks[i].bytes.size());
		}
		for (const ResourceBytes& t : textBlocks)
			b.raw(t.bytes);
		return b.bytes;
	}

private:
	static ResourceBytes counted(const Strings& strings)
	{
		ResourceBytes b;
		b.int16(static_cast<int>(strings.size()));
		for (const std::string& s : strings)
			b.utf(s);
		return b;
	}
};

} // namespace fixture

#endif
