/*
 * Converts single code points between int and bytes in ASCII, UTF-8, UTF-16 or UTF-32. The
 * constructor settles the encoding, and decode and encode switch on it. Both take a begin and an
 * end pointer, check the space between them before touching a byte, and report how many bytes were
 * used or written, so that a caller can advance through a buffer. Failure shows as a false result.
 */
#include <lang/UTFConverter.h>
#include <cstdint>

namespace lang
{

UTFConverter::UTFConverter(EncodingType type) : m_type(type)
{
	// The device is little-endian: device-order types are stored as their LE forms.
	if (m_type == ENCODING_UTF16)
		m_type = ENCODING_UTF16_LE;
	else if (m_type == ENCODING_UTF32)
		m_type = ENCODING_UTF32_LE;
}

namespace
{

// Builds the unit from single bytes, so p needs no alignment and the host's byte order plays no
// part: 20 AC reads as 0x20AC big-endian and 0xAC20 little-endian.
uint32_t unit16(const uint8_t* p, bool bigEndian)
{
	return bigEndian ? (uint32_t(p[0]) << 8) | p[1] : (uint32_t(p[1]) << 8) | p[0];
}

uint32_t unit32(const uint8_t* p, bool bigEndian)
{
	return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
					 : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

void putUnit16(uint8_t* p, uint32_t u, bool bigEndian)
{
	const uint8_t hi = uint8_t(u >> 8);
	const uint8_t lo = uint8_t(u);
	p[0] = bigEndian ? hi : lo;
	p[1] = bigEndian ? lo : hi;
}

// On failure *codePoint is left alone. *bytesUsed is 0 only for empty input; a bad lead or a
// cut-off sequence reports 1, so a caller can step over that byte and go on.
bool decodeUTF8(const uint8_t* s, long avail, int* bytesUsed, int* codePoint)
{
	if (avail < 1)
	{
		*bytesUsed = 0;
		return false;
	}
	const uint32_t lead = s[0];
	if (lead < 0x80)
	{
		*bytesUsed = 1;
		*codePoint = int(lead);
		return true;
	}
	int length;
	uint32_t cp;
	// The one bits at the top of the lead give the length, and the mask keeps its payload. E2 82
	// AC has length 3 and payload 2; the loop then forms 0x82 and finally 0x20AC.
	if ((lead & 0xE0) == 0xC0)
	{
		length = 2;
		cp = lead & 0x1F;
	}
	else if ((lead & 0xF0) == 0xE0)
	{
		length = 3;
		cp = lead & 0x0F;
	}
	else if ((lead & 0xF8) == 0xF0)
	{
		length = 4;
		cp = lead & 0x07;
	}
	else
	{
		*bytesUsed = 1; // a continuation byte or a lead of 5 or more one bits
		return false;
	}
	if (avail < length)
	{
		*bytesUsed = 1;
		return false;
	}
	// The continuation bytes' top bits are not examined: lenient decoding.
	for (int i = 1; i < length; ++i)
		cp = (cp << 6) | (s[i] & 0x3F);
	*bytesUsed = length;
	*codePoint = int(cp);
	return true;
}

bool decodeUTF16(const uint8_t* s, long avail, bool bigEndian, int* bytesUsed, int* codePoint)
{
	if (avail < 2)
	{
		*bytesUsed = 0;
		return false;
	}
	const uint32_t u = unit16(s, bigEndian);
	if (u >= 0xD800 && u <= 0xDBFF)
	{
		// A pair cut off after its first half fails but still consumes that half.
		if (avail < 4)
		{
			*bytesUsed = 2;
			return false;
		}
		// D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
		const uint32_t l = unit16(s + 2, bigEndian);
		*codePoint = int(0x10000 + ((u - 0xD800) << 10) + l - 0xDC00);
		*bytesUsed = 4;
		return true;
	}
	*codePoint = int(u);
	*bytesUsed = 2;
	return true;
}

bool fail(int* bytesWritten)
{
	*bytesWritten = 0;
	return false;
}

} // namespace

bool UTFConverter::decode(const void* begin, const void* end, int* bytesUsed, int* codePoint) const
{
	const uint8_t* s = static_cast<const uint8_t*>(begin);
	const long avail = static_cast<const uint8_t*>(end) - s;

	switch (m_type)
	{
	case ENCODING_ASCII:
		if (avail < 1)
		{
			*bytesUsed = 0;
			return false;
		}
		*codePoint = s[0];
		*bytesUsed = 1;
		return true;

	case ENCODING_UTF8: return decodeUTF8(s, avail, bytesUsed, codePoint);

	case ENCODING_UTF16_BE:
	case ENCODING_UTF16_LE: return decodeUTF16(s, avail, m_type == ENCODING_UTF16_BE, bytesUsed, codePoint);

	case ENCODING_UTF32_BE:
	case ENCODING_UTF32_LE:
		if (avail < 4)
		{
			*bytesUsed = 0;
			return false;
		}
		*codePoint = int(unit32(s, m_type == ENCODING_UTF32_BE));
		*bytesUsed = 4;
		return true;

	default: return false;
	}
}

// Room is checked before the first write, so when a code point does not fit, the buffer stays
// unchanged and *bytesWritten is 0.
bool UTFConverter::encode(void* begin, void* end, int* bytesWritten, int codePoint) const
{
	uint8_t* d = static_cast<uint8_t*>(begin);
	const long room = static_cast<uint8_t*>(end) - d;
	// Compared unsigned: a negative code point is out of every range.
	const uint32_t c = static_cast<uint32_t>(codePoint);

	switch (m_type)
	{
	case ENCODING_ASCII:
		if (c > 127 || room < 1)
			return fail(bytesWritten);
		d[0] = uint8_t(c);
		*bytesWritten = 1;
		return true;

	case ENCODING_UTF8:
	{
		int n;
		// The limits follow from the payload bits of 1, 2, 3 and 4 bytes: 7, 11, 16 and 21.
		if (c < 0x80)
			n = 1;
		else if (c < 0x800)
			n = 2;
		else if (c < 0x10000)
			n = 3;
		else if (c < 0x200000)
			n = 4;
		else
			return fail(bytesWritten);
		if (room < n)
			return fail(bytesWritten);
		switch (n)
		{
		case 1: d[0] = uint8_t(c); break;
		case 2:
			d[0] = uint8_t(0xC0 + (c >> 6));
			d[1] = uint8_t(0x80 + (c & 0x3F));
			break;
		case 3:
			d[0] = uint8_t(0xE0 + (c >> 12));
			d[1] = uint8_t(0x80 + ((c >> 6) & 0x3F));
			d[2] = uint8_t(0x80 + (c & 0x3F));
			break;
		default:
			d[0] = uint8_t(0xF0 + (c >> 18));
			d[1] = uint8_t(0x80 + ((c >> 12) & 0x3F));
			d[2] = uint8_t(0x80 + ((c >> 6) & 0x3F));
			d[3] = uint8_t(0x80 + (c & 0x3F));
			break;
		}
		*bytesWritten = n;
		return true;
	}

	case ENCODING_UTF16_BE:
	case ENCODING_UTF16_LE:
	{
		const bool be = m_type == ENCODING_UTF16_BE;
		if (c < 0x10000)
		{
			if (room < 2)
				return fail(bytesWritten);
			putUnit16(d, c, be);
			*bytesWritten = 2;
			return true;
		}
		if (room < 4)
			return fail(bytesWritten);
		// For 0x1F600 the halves are 0xD800 + 0x3D and 0xDC00 + 0x200. The low half needs no
		// subtraction, since the low ten bits of 0x10000 are zero.
		putUnit16(d, 0xD800 + ((c - 0x10000) >> 10), be);
		putUnit16(d + 2, 0xDC00 + (c & 0x3FF), be);
		*bytesWritten = 4;
		return true;
	}

	case ENCODING_UTF32_BE:
	case ENCODING_UTF32_LE:
		if (room < 4)
			return fail(bytesWritten);
		if (m_type == ENCODING_UTF32_BE)
		{
			d[0] = uint8_t(c >> 24);
			d[1] = uint8_t(c >> 16);
			d[2] = uint8_t(c >> 8);
			d[3] = uint8_t(c);
		}
		else
		{
			d[0] = uint8_t(c);
			d[1] = uint8_t(c >> 8);
			d[2] = uint8_t(c >> 16);
			d[3] = uint8_t(c >> 24);
		}
		*bytesWritten = 4;
		return true;

	default: return false;
	}
}

} // lang
