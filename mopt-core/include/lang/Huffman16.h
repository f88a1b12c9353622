#ifndef LANG_HUFFMAN16_H
#define LANG_HUFFMAN16_H

#include <lang/Array.h>

namespace lang
{

/**
 * Decoder of Huffman-coded streams of 16-bit symbols. A stream holds its code description
 * (symbol counts per code length, then the symbols), then a little-endian 32-bit bit count and
 * the code bits, least significant bit first. Codes are canonical: shorter first, and within one
 * length the smaller symbol first. The code tree lives in one node pool that is kept (with the
 * other tables) from one stream to the next.
 * Streams come from files: every bound is checked, and a malformed stream raises
 * io::DataCorruptedException without reading or writing outside the given buffers.
 */
class Huffman16
{
public:
	class HuffmanNode16
	{
	public:
		HuffmanNode16* m_child0; // taken on a 0 bit
		HuffmanNode16* m_child1; // taken on a 1 bit
		HuffmanNode16* m_parent;
		int m_symbol; // 0..65535 for a leaf, -1 for an inner node
		int m_code; // a leaf's code, reversed so that bit 0 is the first bit read; -1 unset
		int m_level; // code length while building, then the distance from the root
		int m_depth; // height of the subtree (1 for a leaf)
		int m_sortKey; // code length * 65536 + symbol

		HuffmanNode16() :
			m_child0(nullptr),
			m_child1(nullptr),
			m_parent(nullptr),
			m_symbol(-1),
			m_code(-1),
			m_level(0),
			m_depth(0),
			m_sortKey(0)
		{
		}
	};

	/** Orders leaves by their sort key. */
	class HuffmanNodeSorter16
	{
	public:
		bool operator()(const HuffmanNode16* a, const HuffmanNode16* b) const { return a->m_sortKey < b->m_sortKey; }
	};

	Huffman16();
	~Huffman16();

	/**
	 * Reads the code description at data (size bytes available) and builds the code tree.
	 * Returns the bytes the description takes: 1 + 3 * entries + 2 * symbols.
	 */
	int readTree(const unsigned char* data, int size);

	/**
	 * Decodes one whole stream of size bytes into out, which holds outSize elements.
	 * A bit count of 0 or below writes nothing; bits after the last complete code are ignored.
	 */
	void decompress(const unsigned char* data, int size, unsigned short* out, int outSize);

private:
	HuffmanNode16* m_root;
	Array<HuffmanNode16*> m_symbols;
	Array<int> m_counts;
	Array<HuffmanNode16> m_nodes;
	int m_nextFree;

	Huffman16(const Huffman16&) = delete;
	Huffman16& operator=(const Huffman16&) = delete;

	void checkCodeLengths(int leaves) const;
	void buildTree(int leaves);
	void assignCodes(Array<HuffmanNode16*>& nodes);
	int getLevelCounts(Array<HuffmanNode16*>& nodes, Array<int>& counts);
	int getDepth(HuffmanNode16* node);
	void updateDepth(HuffmanNode16* node, int level);
};

} // lang

#endif
