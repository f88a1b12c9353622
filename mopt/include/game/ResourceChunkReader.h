#ifndef GAME_RESOURCECHUNKREADER_H
#define GAME_RESOURCECHUNKREADER_H

#include <io/ByteArrayInputStream.h>
#include <io/DataInputStream.h>
#include <lang/String.h>

namespace game
{

/**
 * Reads one resource file whole into memory and walks its chunked container: the magic
 * "MOPT", an int32 length, then chunks of an int32 tag, an int32 body size and the body, all
 * big-endian. Every resource kind (sheets, fonts, text group sets, composite sprite sets)
 * reads its file through one of these, with its own tag.
 *
 * Typical use:
 *     ResourceChunkReader reader(fileName);
 *     if (!reader.openContainer())
 *         readBody(reader.in());                      // older form: the body from byte 0
 *     else
 *         while (reader.nextChunk(ResourceChunkReader::tag("SPRT")))
 *             readBody(reader.in());                  // positioned after the version field
 *
 * Errors are io::IOException: the file's open or read failure, "Malformed MOPT file: {0}"
 * with the file name, and the end-of-data errors of io::DataInputStream, which name the
 * memory stream.
 */
class ResourceChunkReader
{
public:
	/** How the container length is compared with the bytes that follow it. */
	enum LengthCheck
	{
		/** As unsigned 32-bit numbers: a length with the top bit set is always too long. */
		LENGTH_UNSIGNED,
		/** As signed numbers: a negative length passes. */
		LENGTH_SIGNED
	};

	/** The tag of four characters as read from the file (first character most significant). */
	static int tag(const char* fourChars);

	/** The container's magic, "MOPT". */
	static int magic() { return tag("MOPT"); }

	/** Opens the file and reads all its bytes into memory with one read; the file is then closed. */
	explicit ResourceChunkReader(const lang::String& fileName);

	/**
	 * Reads the magic. For a container, reads and checks the length and answers true, positioned
	 * at the first chunk. Without the magic, rewinds to byte 0 and answers false (the older form).
	 */
	bool openContainer(LengthCheck check = LENGTH_UNSIGNED);

	/**
	 * Moves to the body of the next chunk with the given tag and version 1, skipping chunks of
	 * other tags and of other versions, and answers true positioned after the version field.
	 * Answers false when the data ends. The caller reads the body field by field; the walk goes on
	 * from wherever that reading stopped.
	 */
	bool nextChunk(int chunkTag);

	/**
	 * One step of a walk without versions (used for sub-chunks): false when no byte is left,
	 * else reads the tag and size of the next chunk. A negative size is malformed.
	 */
	bool readChunkHeader(int* chunkTag, int* size);

	/** Passes over size bytes of a body; stops at the end of the data. A negative size is malformed. */
	void skipBody(int size);

	/** Bytes left in the data. */
	int available() const { return m_buffer.available(); }

	/** The big-endian reader over the data. */
	io::DataInputStream& in() { return m_in; }

	const lang::String& fileName() const { return m_fileName; }

	/** Throws io::IOException "Malformed MOPT file: {0}" with the file name. */
	[[noreturn]] void throwMalformed() const;

	/**
	 * After a walk with nextChunk: whether the container held chunks but none with the tag the
	 * walk asked for (of any version). A damaged tag leaves a file so; its reader refuses it
	 * rather than giving an empty object without a word. An empty container is not such a file.
	 */
	bool heldOnlyOtherChunks() const { return m_chunksWalked > 0 && m_chunksOfTag == 0; }

private:
	lang::String m_fileName;
	io::ByteArrayInputStream m_buffer;
	io::DataInputStream m_in;
	int m_chunksWalked;
	int m_chunksOfTag;

	ResourceChunkReader(const ResourceChunkReader&) = delete;
	ResourceChunkReader& operator=(const ResourceChunkReader&) = delete;
};

} // game

#endif
