#include <game/TextGroupSet.h>
#include <game/ResourceChunkReader.h>
#include <io/DataInputStream.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace game
{

namespace
{

const char* const ALL_LOCALES = "ALL";

/** Where a text file's content starts once the container, if any, has been passed. */
enum TextLayout
{
	/** A version-1 "TEXT" chunk: the reader stands on its first sub-chunk. */
	LAYOUT_SUBCHUNKS,
	/** No container: the reader stands on byte 0 of the older layout. */
	LAYOUT_OLDER,
	/** A container without a readable "TEXT" chunk. */
	LAYOUT_NONE,
};

/**
 * Passes the container up to the sub-chunks of the first "TEXT" chunk of version 1. Text files
 * compare the container length as a signed number. The sub-chunks run to the end of the data,
 * so no later chunk is ever reached.
 */
TextLayout openTextFile(ResourceChunkReader& reader)
{
	if (!reader.openContainer(ResourceChunkReader::LENGTH_SIGNED))
		return LAYOUT_OLDER;
	return reader.nextChunk(ResourceChunkReader::tag("TEXT")) ? LAYOUT_SUBCHUNKS : LAYOUT_NONE;
}

/** An int16 count; a negative one marks the file as malformed. */
int readCount(ResourceChunkReader& reader)
{
	const int count = reader.in().readShort();
	if (count < 0)
		reader.throwMalformed();
	return count;
}

/** An int32 byte distance; a negative one marks the file as malformed. */
int readDistance(ResourceChunkReader& reader)
{
	const int distance = reader.in().readInt();
	if (distance < 0)
		reader.throwMalformed();
	return distance;
}

lang::Array<lang::String> readStrings(ResourceChunkReader& reader, int count)
{
	lang::Array<lang::String> strings;
	for (int i = 0; i < count; ++i)
		strings.add(reader.in().readUTF());
	return strings;
}

} // namespace

TextGroupSet::TextGroupSet(const lang::String& fileName) : m_fileName(fileName) {}

TextGroupSet::~TextGroupSet() {}

void TextGroupSet::loadLocaleCodes()
{
	ResourceChunkReader reader(m_fileName);
	io::DataInputStream& in = reader.in();
	lang::Array<lang::String> codes;
	bool found = false;

	switch (openTextFile(reader))
	{
	case LAYOUT_OLDER:
	{
		in.readByte(); // no meaning for this reader
		in.readInt(); // the locale block's length, not needed to read the block itself
		// The count is one byte; read unsigned, it allows up to 255 locales and is never negative.
		const int count = in.readByte();
		codes = readStrings(reader, count);
		found = true;
		break;
	}
	case LAYOUT_SUBCHUNKS:
	{
		int chunkTag;
		int size;
		while (reader.readChunkHeader(&chunkTag, &size))
		{
			if (chunkTag == ResourceChunkReader::tag("LDAT"))
			{
				// A later list replaces an earlier one.
				codes = readStrings(reader, readCount(reader));
				found = true;
			}
			else
			{
				reader.skipBody(size);
			}
		}
		break;
	}
	case LAYOUT_NONE: break;
	}

	// Taken only when the whole file read well, so a failed read leaves the set as it was.
	if (found)
		m_localeCodes = codes;
}

TextGroup* TextGroupSet::loadTextGroup(const lang::String& locale)
{
	if (locale == ALL_LOCALES)
	{
		// A copy, so the walk does not depend on the list staying as it is.
		const lang::Array<lang::String> codes = m_localeCodes;
		for (int i = 0; i < codes.size(); ++i)
			loadLocale(codes[i]);
		return codes.size() > 0 ? m_groups.get(codes[0]).ptr() : nullptr;
	}
	return loadLocale(locale);
}

TextGroup* TextGroupSet::loadLocale(const lang::String& locale)
{
	const int index = indexOfLocale(locale);
	if (index < 0)
		lang::throwError(lang::Exception(
			lang::Format("Trying to load TextGroup for language not present in data file. Language: \"{0}\"", locale)));

	ResourceChunkReader reader(m_fileName);
	io::DataInputStream& in = reader.in();
	lang::Array<lang::String> ids;
	bool found = false;

	switch (openTextFile(reader))
	{
	case LAYOUT_OLDER:
	{
		in.readByte(); // no meaning for this reader
		reader.skipBody(readDistance(reader)); // the locale block
		ids = readStrings(reader, readCount(reader));
		// Entry i of the offset table counts from its own end to the first text of locale i.
		reader.skipBody(4 * index);
		reader.skipBody(readDistance(reader));
		found = true;
		break;
	}
	case LAYOUT_SUBCHUNKS:
	{
		int chunkTag;
		int size;
		int groupsSeen = 0;
		while (!found && reader.readChunkHeader(&chunkTag, &size))
		{
			if (chunkTag == ResourceChunkReader::tag("LIDS"))
			{
				ids = readStrings(reader, readCount(reader));
			}
			else if (chunkTag == ResourceChunkReader::tag("TXGP"))
			{
				if (ids.size() == 0)
					lang::throwError(
						io::IOException(lang::Format("Missing LIDS chunk before TXGP chunk in file {0}", m_fileName)));
				if (groupsSeen == index)
				{
					found = true;
				}
				else
				{
					reader.skipBody(size);
					++groupsSeen;
				}
			}
			else
			{
				reader.skipBody(size);
			}
		}
		break;
	}
	case LAYOUT_NONE: break;
	}

	// The data ended before the locale's texts: nothing is loaded.
	if (!found)
		return nullptr;

	lang::Ptr<TextGroup> group = new TextGroup;
	for (int i = 0; i < ids.size(); ++i)
	{
		const lang::String text = in.readUTF();
		group->m_texts[ids[i]] = text; // a repeated id keeps the later text
	}
	m_groups[locale] = group;
	return group;
}

void TextGroupSet::releaseTextGroup(const lang::String& locale)
{
	if (locale == ALL_LOCALES)
	{
		m_groups.clear();
		return;
	}
	if (indexOfLocale(locale) < 0)
		lang::throwError(lang::Exception(lang::Format(
			"Trying to release TextGroup for language not present in data file. Language: \"{0}\"", locale)));
	m_groups.remove(locale);
}

TextGroup* TextGroupSet::getTextGroup(const lang::String& locale) const
{
	if (m_groups.containsKey(locale))
		return m_groups.get(locale).ptr();
	if (indexOfLocale(locale) >= 0)
		lang::throwError(lang::Exception(
			lang::Format("Trying to get TextGroup for language which is not loaded. Language: \"{0}\"", locale)));
	lang::throwError(lang::Exception(
		lang::Format("Trying to get TextGroup for language not present in data file. Language: \"{0}\"", locale)));
}

int TextGroupSet::indexOfLocale(const lang::String& locale) const
{
	for (int i = 0; i < m_localeCodes.size(); ++i)
		if (m_localeCodes[i] == locale)
			return i;
	return -1;
}

} // game
