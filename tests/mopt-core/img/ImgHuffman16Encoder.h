#ifndef TESTS_IMG_IMGHUFFMAN16ENCODER_H
#define TESTS_IMG_IMGHUFFMAN16ENCODER_H

#include <stdint.h>
#include <algorithm>
#include <map>
#include <vector>

// Test-only writer of Huffman16 streams for compressed texture fixtures. It does not try to
// compress well: k distinct symbols get a complete canonical code of lengths L-1 and L
// (L = ceil(log2 k)), which is the simplest code the decoder accepts.
class ImgHuffman16Encoder
{
public:
	static std::vector<uint8_t> encode(const std::vector<uint16_t>& units)
	{
		std::vector<int> symbols;
		for (uint16_t u : units)
			symbols.push_back(u);
		std::sort(symbols.begin(), symbols.end());
		symbols.erase(std::unique(symbols.begin(), symbols.end()), symbols.end());
		const int k = static_cast<int>(symbols.size());

		// Lengths: 2^L - k symbols take L-1 bits, the rest L bits (Kraft sum exactly 1).
		int L = 1;
		while ((1 << L) < k)
			++L;
		const int shorter = k >= 2 ? (1 << L) - k : 0;
		std::map<int, int> length; // symbol -> code length
		for (int i = 0; i < k; ++i)
			length[symbols[i]] = (i < shorter) ? L - 1 : L;

		// Canonical codes in (length, symbol) order, as the decoder assigns them.
		std::vector<std::pair<int, int>> order;
		for (const auto& e : length)
			order.push_back(std::make_pair(e.second, e.first));
		std::sort(order.begin(), order.end());
		std::map<int, uint32_t> code;
		uint32_t c = ~0u;
		for (size_t i = 0; i < order.size(); ++i)
		{
			c = c + 1;
			if (i > 0 && order[i].first > order[i - 1].first)
				c <<= (order[i].first - order[i - 1].first);
			code[order[i].second] = c;
		}

		std::map<int, std::vector<int>> byLength;
		for (const auto& e : order)
			byLength[e.first].push_back(e.second);
		std::vector<uint8_t> out;
		out.push_back(static_cast<uint8_t>(byLength.size()));
		for (const auto& e : byLength)
		{
			out.push_back(static_cast<uint8_t>(e.first));
			putU16(out, static_cast<int>(e.second.size()));
		}
		for (const auto& e : byLength)
			for (int s : e.second)
				putU16(out, s);

		std::vector<bool> bits;
		for (uint16_t u : units)
			for (int b = length[u] - 1; b >= 0; --b)
				bits.push_back(((code[u] >> b) & 1) != 0);
		const uint32_t n = static_cast<uint32_t>(bits.size());
		for (int i = 0; i < 4; ++i)
			out.push_back(static_cast<uint8_t>(n >> (8 * i)));
		for (size_t i = 0; i < bits.size(); i += 8)
		{
			uint8_t byte = 0;
			for (size_t j = 0; j < 8 && i + j < bits.size(); ++j)
				if (bits[i + j])
					byte |= static_cast<uint8_t>(1u << j);
			out.push_back(byte);
		}
		return out;
	}

private:
	static void putU16(std::vector<uint8_t>& out, int v)
	{
		out.push_back(static_cast<uint8_t>(v & 0xFF));
		out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
	}
};

#endif
