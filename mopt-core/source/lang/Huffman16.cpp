#include <lang/Debug.h>
#include <lang/Huffman16.h>
#include <io/DataCorruptedException.h>
#include <algorithm>
#include <initializer_list>
#include <stdint.h>

namespace lang
{

namespace
{
// Process-wide statistics for the debug log: the longest count table and the largest node pool.
int maxlevelcounts = 0;
int maxallocnodes = 0;

// Codes are formed in 32-bit integers.
const int MAX_CODE_LENGTH = 32;
// One leaf per 16-bit value; more entries can only repeat symbols.
const int MAX_SYMBOLS = 65536;

[[noreturn]] void corrupted(const char* what)
{
	throwError(io::DataCorruptedException(Format("Corrupted Huffman16 stream: {0}", what)));
}

int readU16(const unsigned char* p) { return p[0] | (p[1] << 8); }
} // namespace

Huffman16::Huffman16() : m_root(nullptr), m_nextFree(0) {}

Huffman16::~Huffman16() {}

int Huffman16::readTree(const unsigned char* data, int size)
{
	m_symbols.resize(0);
	m_counts.resize(0);
	m_nodes.resize(0);
	m_root = nullptr;
	m_nextFree = 0;

	if (!data || size < 1)
		corrupted("no code description");
	const int entries = data[0];
	if (size - 1 < 3 * entries)
		corrupted("length entries run past the end of the data");

	// Count table by code length; a length listed twice keeps its last count, while the total
	// (which decides where the bits start) counts every entry.
	int total = 0;
	const unsigned char* p = data + 1;
	for (int i = 0; i < entries; ++i, p += 3)
	{
		int length = p[0];
		int count = readU16(p + 1);
		if (m_counts.size() <= length)
			m_counts.resize(length + 1, 0);
		m_counts[length] = count;
		total += count;
	}
	if (m_counts.size() > maxlevelcounts)
	{
		maxlevelcounts = m_counts.size();
		Debug::printf("maxlevelcounts = %d\n", maxlevelcounts);
	}
	if (total > MAX_SYMBOLS)
		corrupted("too many symbols");
	const int descriptionSize = 1 + 3 * entries + 2 * total;
	if (size < descriptionSize)
		corrupted("symbols run past the end of the data");

	int leaves = 0;
	for (int length = 0; length < m_counts.size(); ++length)
		leaves += m_counts[length];
	checkCodeLengths(leaves);

	// Pool: 2 nodes below two symbols, else twice the smallest power of two >= total.
	int poolSize = 2;
	if (total >= 2)
	{
		int pow2 = 1;
		while (pow2 < total)
			pow2 <<= 1;
		poolSize = 2 * pow2;
	}
	m_nodes.resize(poolSize);
	if (poolSize > maxallocnodes)
	{
		maxallocnodes = poolSize;
		Debug::printf("maxallocnodes = %d\n", maxallocnodes);
	}

	m_symbols.resize(leaves);
	int next = 0;
	for (int length = 0; length < m_counts.size(); ++length)
	{
		for (int j = 0; j < m_counts[length]; ++j, p += 2, ++next)
		{
			HuffmanNode16* leaf = &m_nodes[next];
			leaf->m_level = length;
			leaf->m_symbol = readU16(p);
			m_symbols[next] = leaf;
		}
	}
	m_root = &m_nodes[next];
	m_nextFree = next + 1;

	assignCodes(m_symbols);
	buildTree(leaves);

	m_root->m_depth = 1 + std::max(getDepth(m_root->m_child0), getDepth(m_root->m_child1));
	m_root->m_level = 0;
	for (HuffmanNode16* child : {m_root->m_child0, m_root->m_child1})
		if (child)
		{
			child->m_parent = m_root;
			updateDepth(child, 1);
		}
	return descriptionSize;
}

void Huffman16::checkCodeLengths(int leaves) const
{
	for (int length = MAX_CODE_LENGTH + 1; length < m_counts.size(); ++length)
		if (m_counts[length] != 0)
			corrupted("code length above 32");
	if (leaves < 2)
		return; // no symbol, or a single one (length 0 allowed): a path off the tree fails later
	// Several symbols must form a complete prefix code of lengths 1..32: the Kraft sum,
	// scaled by 2^32, must be exactly 2^32.
	if (m_counts.size() > 0 && m_counts[0] != 0)
		corrupted("code length 0 beside other symbols");
	uint64_t kraft = 0;
	for (int length = 1; length < m_counts.size() && length <= MAX_CODE_LENGTH; ++length)
		kraft += static_cast<uint64_t>(m_counts[length]) << (MAX_CODE_LENGTH - length);
	if (kraft != (static_cast<uint64_t>(1) << MAX_CODE_LENGTH))
		corrupted("code lengths do not form a complete prefix code");
}

void Huffman16::buildTree(int leaves)
{
	if (leaves == 0)
		return;
	HuffmanNode16* first = m_symbols[0];
	if (first->m_level == 0)
	{
		// A single symbol without code bits: it answers every 0 bit.
		m_root->m_child0 = first;
		first->m_level = 1;
		return;
	}
	for (int i = 0; i < leaves; ++i)
	{
		HuffmanNode16* leaf = m_symbols[i];
		const int length = leaf->m_level;
		const uint32_t code = static_cast<uint32_t>(leaf->m_code);
		HuffmanNode16* node = m_root;
		for (int b = 0; b < length; ++b)
		{
			HuffmanNode16*& child = ((code >> b) & 1) ? node->m_child1 : node->m_child0;
			if (b == length - 1)
			{
				if (child)
					corrupted("two codes share a path");
				child = leaf;
				break;
			}
			if (!child)
			{
				if (m_nextFree >= m_nodes.size())
					corrupted("code tree does not fit its symbol count");
				child = &m_nodes[m_nextFree++];
				child->m_symbol = -1;
				child->m_level = -1;
			}
			else if (child->m_symbol != -1)
				corrupted("two codes share a path");
			node = child;
		}
	}
}

void Huffman16::assignCodes(Array<HuffmanNode16*>& nodes)
{
	for (HuffmanNode16* leaf : nodes)
		leaf->m_sortKey = leaf->m_level * 65536 + leaf->m_symbol;
	std::sort(nodes.begin(), nodes.end(), HuffmanNodeSorter16());
	getLevelCounts(nodes, m_counts);

	// Canonical codes: each the previous plus one, widened with zero bits when the length grows.
	uint32_t c = ~0u;
	int previous = 0;
	for (int i = 0; i < nodes.size(); ++i)
	{
		HuffmanNode16* leaf = nodes[i];
		const int length = leaf->m_level;
		c = c + 1;
		if (i > 0 && length > previous)
			c <<= (length - previous);
		previous = length;
		// Stored reversed: the most significant code bit is the first bit of the stream.
		uint32_t reversed = 0;
		for (int b = 0; b < length; ++b)
			if ((c >> (length - 1 - b)) & 1)
				reversed |= 1u << b;
		leaf->m_code = static_cast<int>(reversed);
	}
}

int Huffman16::getLevelCounts(Array<HuffmanNode16*>& nodes, Array<int>& counts)
{
	for (int i = 0; i < counts.size(); ++i)
		counts[i] = 0;
	int distinct = 0;
	for (HuffmanNode16* leaf : nodes)
	{
		if (counts.size() <= leaf->m_level)
			counts.resize(leaf->m_level + 1, 0);
		if (counts[leaf->m_level]++ == 0)
			++distinct;
	}
	return distinct;
}

int Huffman16::getDepth(HuffmanNode16* node)
{
	if (!node)
		return 0;
	if (node->m_symbol != -1)
		return 1;
	return 1 + std::max(getDepth(node->m_child0), getDepth(node->m_child1));
}

void Huffman16::updateDepth(HuffmanNode16* node, int level)
{
	node->m_depth = getDepth(node);
	node->m_level = level;
	for (HuffmanNode16* child : {node->m_child0, node->m_child1})
		if (child)
		{
			child->m_parent = node;
			updateDepth(child, level + 1);
		}
}

void Huffman16::decompress(const unsigned char* data, int size, unsigned short* out, int outSize)
{
	const int used = readTree(data, size);
	if (size - used < 4)
		corrupted("bit count runs past the end of the data");
	const unsigned char* p = data + used;
	const int32_t bitCount = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
		(static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
	if (bitCount <= 0)
		return;
	const unsigned char* bits = p + 4;
	if ((static_cast<int64_t>(bitCount) + 7) / 8 > size - used - 4)
		corrupted("code bits run past the end of the data");

	int written = 0;
	const HuffmanNode16* node = m_root;
	for (int32_t i = 0; i < bitCount; ++i)
	{
		node = ((bits[i >> 3] >> (i & 7)) & 1) ? node->m_child1 : node->m_child0;
		if (!node)
			corrupted("a bit path leaves the code tree");
		if (node->m_symbol != -1)
		{
			if (written >= outSize)
				corrupted("more symbols than the output holds");
			out[written++] = static_cast<unsigned short>(node->m_symbol);
			node = m_root;
		}
	}
}

} // lang
