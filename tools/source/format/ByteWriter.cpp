/*
 * Appends numbers, tags and text to a growing byte vector, high byte first, and returns the writer
 * from each call so that calls can be chained.
 */
#include <tools/ByteWriter.h>

namespace tools
{

ByteWriter& ByteWriter::int8(int v)
{
	bytes.push_back(static_cast<unsigned char>(v));
	return *this;
}

ByteWriter& ByteWriter::int16(int v)
{
	// The cast keeps the low 16 bits, so -2 is stored as FF FE.
	const uint16_t u = static_cast<uint16_t>(v);
	bytes.push_back(static_cast<unsigned char>(u >> 8));
	bytes.push_back(static_cast<unsigned char>(u));
	return *this;
}

ByteWriter& ByteWriter::uint16(unsigned v) { return int16(static_cast<int>(v & 0xffffu)); }

ByteWriter& ByteWriter::int32(int64_t v)
{
	const uint32_t u = static_cast<uint32_t>(v);
	for (int shift = 24; shift >= 0; shift -= 8)
		bytes.push_back(static_cast<unsigned char>(u >> shift));
	return *this;
}

ByteWriter& ByteWriter::tag(const char* fourChars)
{
	for (int i = 0; i < 4; ++i)
		bytes.push_back(static_cast<unsigned char>(fourChars[i]));
	return *this;
}

// The prefix counts bytes, not characters: "é" in UTF-8 gives 00 02 C3 A9. It has 16 bits, so text
// must stay within 65535 bytes.
ByteWriter& ByteWriter::utf(const std::string& text)
{
	int16(static_cast<int>(text.size()));
	return raw(text);
}

ByteWriter& ByteWriter::raw(const std::string& text)
{
	bytes.insert(bytes.end(), text.begin(), text.end());
	return *this;
}

ByteWriter& ByteWriter::raw(const std::vector<unsigned char>& more)
{
	bytes.insert(bytes.end(), more.begin(), more.end());
	return *this;
}

} // tools
