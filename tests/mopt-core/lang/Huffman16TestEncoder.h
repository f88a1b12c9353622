#ifndef TESTS_LANG_HUFFMAN16TESTENCODER_H
#define TESTS_LANG_HUFFMAN16TESTENCODER_H

#include <stdint.h>
#include <algorithm>
#include <map>
#include <queue>
#include <vector>

// Test-only encoder of Huffman16 streams: builds code lengths with the classic Huffman merge,
// assigns canonical codes (shorter first, then by symbol value) and writes the description,
// the bit count and the bits, least significant bit first.
class Huffman16TestEncoder
{
public:
	// Options that must not change what a decoder produces.
	bool descendingEntries = false; // length entries listed from the longest down
	bool reverseWithinLength = false; // symbols of one length listed from the largest down

	std::vector<unsigned char> encode(const std::vector<uint16_t>& input) const
	{
		std::map<int, int> lengths = codeLengths(input); // symbol -> length
		// Canonical order and codes.
		std::vector<std::pair<int, int>> order; // (length, symbol)
		for (const auto& e : lengths)
			order.push_back(std::make_pair(e.second, e.first));
		std::sort(order.begin(), order.end());
		std::map<int, uint32_t> codes;
		uint32_t c = ~0u;
		int previous = 0;
		for (size_t i = 0; i < order.size(); ++i)
		{
			c = c + 1;
			if (i > 0 && order[i].first > previous)
				c <<= (order[i].first - previous);
			previous = order[i].first;
			codes[order[i].second] = c;
		}

		std::map<int, std::vector<int>> byLength;
		for (const auto& e : order)
			byLength[e.first].push_back(e.second);

		std::vector<unsigned char> out;
		out.push_back(static_cast<unsigned char>(byLength.size()));
		std::vector<int> entryLengths;
		for (const auto& e : byLength)
			entryLengths.push_back(e.first);
		if (descendingEntries)
			std::reverse(entryLengths.begin(), entryLengths.end());
		for (int length : entryLengths)
		{
			out.push_back(static_cast<unsigned char>(length));
			putU16(out, static_cast<int>(byLength[length].size()));
		}
		for (auto& e : byLength)
		{
			std::vector<int> symbols = e.second;
			if (reverseWithinLength)
				std::reverse(symbols.begin(), symbols.end());
			for (int s : symbols)
				putU16(out, s);
		}

		std::vector<bool> bits;
		for (uint16_t s : input)
		{
			int length = lengths[s];
			for (int b = length - 1; b >= 0; --b)
				bits.push_back(((codes[s] >> b) & 1) != 0);
		}
		putBits(out, bits);
		return out;
	}

	static void putU16(std::vector<unsigned char>& out, int v)
	{
		out.push_back(static_cast<unsigned char>(v & 0xff));
		out.push_back(static_cast<unsigned char>((v >> 8) & 0xff));
	}

	static void putBits(std::vector<unsigned char>& out, const std::vector<bool>& bits)
	{
		uint32_t n = static_cast<uint32_t>(bits.size());
		for (int i = 0; i < 4; ++i)
			out.push_back(static_cast<unsigned char>((n >> (8 * i)) & 0xff));
		for (size_t i = 0; i < bits.size(); i += 8)
		{
			unsigned char byte = 0;
			for (size_t j = 0; j < 8 && i + j < bits.size(); ++j)
				if (bits[i + j])
					byte |= static_cast<unsigned char>(1u << j);
			out.push_back(byte);
		}
	}

private:
	static std::map<int, int> codeLengths(const std::vector<uint16_t>& input)
	{
		std::map<int, int> freq;
		for (uint16_t s : input)
			++freq[s];
		std::map<int, int> lengths;
		if (freq.size() == 1)
		{
			lengths[freq.begin()->first] = 1;
			return lengths;
		}
		// Nodes: leaves first, then merged nodes; parent links give each leaf its depth.
		std::vector<int> parent;
		std::vector<int> symbolOf;
		typedef std::pair<long, int> Item; // (weight, node)
		std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
		for (const auto& e : freq)
		{
			queue.push(Item(e.second, static_cast<int>(parent.size())));
			parent.push_back(-1);
			symbolOf.push_back(e.first);
		}
		while (queue.size() > 1)
		{
			Item a = queue.top();
			queue.pop();
			Item b = queue.top();
			queue.pop();
			int node = static_cast<int>(parent.size());
			parent.push_back(-1);
			parent[a.second] = node;
			parent[b.second] = node;
			queue.push(Item(a.first + b.first, node));
		}
		for (size_t leaf = 0; leaf < symbolOf.size(); ++leaf)
		{
			int depth = 0;
			for (int n = static_cast<int>(leaf); parent[n] != -1; n = parent[n])
				++depth;
			lengths[symbolOf[leaf]] = depth;
		}
		return lengths;
	}
};

#endif
