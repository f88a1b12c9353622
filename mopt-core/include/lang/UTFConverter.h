#ifndef LANG_UTFCONVERTER_H
#define LANG_UTFCONVERTER_H

#include <lang/Converter.h>

namespace lang
{

/** Converter for single-byte text, UTF-8, UTF-16 and UTF-32. */
class UTFConverter : public Converter
{
public:
	enum EncodingType
	{
		ENCODING_UNKNOWN = 0,
		/** One byte per character (decodes 0-255, encodes 0-127). */
		ENCODING_ASCII = 1,
		ENCODING_UTF8 = 2,
		/** UTF-16 in the device's byte order (little-endian here). */
		ENCODING_UTF16 = 3,
		ENCODING_UTF16_BE = 4,
		ENCODING_UTF16_LE = 5,
		/** UTF-32 in the device's byte order (little-endian here). */
		ENCODING_UTF32 = 6,
		ENCODING_UTF32_BE = 7,
		ENCODING_UTF32_LE = 8,
	};

	/** Device-order types are stored as their little-endian equivalents. */
	explicit UTFConverter(EncodingType type);

	EncodingType type() const { return m_type; }

	bool decode(const void* begin, const void* end, int* bytesUsed, int* codePoint) const override;
	bool encode(void* begin, void* end, int* bytesWritten, int codePoint) const override;

private:
	EncodingType m_type;
};

} // lang

#endif
