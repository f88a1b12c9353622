/*
 * Decodes UTF-8 strictly into code points and encodes code points as UTF-16 units.
 */
#include <tools/Utf8.h>

namespace tools
{

bool decodeUtf8(const std::string& text, std::vector<uint32_t>& codePoints)
{
	std::vector<uint32_t> out;
	size_t i = 0;
	while (i < text.size())
	{
		const unsigned char lead = static_cast<unsigned char>(text[i]);
		int extra;
		uint32_t value;
		uint32_t smallest;
		if (lead < 0x80)
		{
			extra = 0, value = lead, smallest = 0;
		}
		else if ((lead & 0xE0) == 0xC0)
		{
			extra = 1, value = lead & 0x1F, smallest = 0x80;
		}
		else if ((lead & 0xF0) == 0xE0)
		{
			extra = 2, value = lead & 0x0F, smallest = 0x800;
		}
		else if ((lead & 0xF8) == 0xF0)
		{
			extra = 3, value = lead & 0x07, smallest = 0x10000;
		}
		else
		{
			return false;
		}
		// Counts the lead byte too: E2 82 at the end leaves 2 bytes where 3 are needed.
		if (text.size() - i <= size_t(extra))
			return false;
		for (int k = 1; k <= extra; ++k)
		{
			const unsigned char c = static_cast<unsigned char>(text[i + size_t(k)]);
			if ((c & 0xC0) != 0x80)
				return false;
			// Each following byte adds six bits: E2 82 AC grows from 2 to 0x82 to 0x20AC.
			value = (value << 6) | (c & 0x3F);
		}
		// Refuses overlong forms, such as C0 AF for 0x2F, values past the Unicode range, and
		// surrogates.
		if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
			return false;
		out.push_back(value);
		i += size_t(extra) + 1;
	}
	// Replaces the caller's vector only on success, so a failure leaves it untouched.
	codePoints.swap(out);
	return true;
}

std::vector<uint16_t> toUtf16(const std::vector<uint32_t>& codePoints)
{
	std::vector<uint16_t> units;
	for (uint32_t c : codePoints)
	{
		if (c < 0x10000)
		{
			units.push_back(uint16_t(c));
		}
		else
		{
			// Splits the remaining 20 bits in two: 0x1F600 leaves 0xF600, giving D83D and DE00.
			c -= 0x10000;
			units.push_back(uint16_t(0xD800 + (c >> 10)));
			units.push_back(uint16_t(0xDC00 + (c & 0x3FF)));
		}
	}
	return units;
}

} // tools
