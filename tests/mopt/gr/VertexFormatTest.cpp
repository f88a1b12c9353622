/*
 * Checks how VertexFormat lays out and converts vertex data. The first tests build formats element
 * by element and look at sizes, alignment, stored encodings, texture layers and equality. The
 * later ones call the static functions: the size and dimension tables, then setData and getData on
 * single elements, then copyData on runs of them. Output buffers are mostly pre-filled with 0xCC
 * or another marker, so a byte written outside the element, or a component left unwritten, shows
 * up as a mismatch.
 */
#include <gr/VertexFormat.h>
#include <math/float4.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>

using gr::VertexFormat;
using math::float4;
typedef std::vector<unsigned char> Bytes;

// Vertex size is the sum of the element sizes, each rounded up to the alignment on its own.
// Position, texture coordinate and diffuse take 12 + 8 + 4 = 24 bytes.
TEST(VertexFormatTest, VertexSizesFollowElementAlignment)
{
	EXPECT_EQ(VertexFormat().vertexSize(), 0);

	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32)
		.addTextureCoordinate(VertexFormat::DF_V2_32)
		.addDiffuse(VertexFormat::DF_V4_8);
	EXPECT_EQ(f.vertexSize(), 24);
	// All three sizes are already multiples of 4, so this alignment changes nothing.
	f.setAlignEach(4);
	EXPECT_EQ(f.vertexSize(), 24);
	// Each element is padded separately, giving 16 + 16 + 16 = 48. Rounding only the total of 24
	// would give 32.
	f.setAlignEach(16);
	EXPECT_EQ(f.vertexSize(), 48);
	EXPECT_EQ(f.alignEach(), 16);

	VertexFormat bytes;
	bytes.addPosition(VertexFormat::DF_V3_8);
	EXPECT_EQ(bytes.vertexSize(), 3);
	// Three one-byte components grow from 3 to 4 bytes, the case where an alignment of 4 does
	// matter.
	bytes.setAlignEach(4);
	EXPECT_EQ(bytes.vertexSize(), 4);
}

TEST(VertexFormatTest, EachElementKeepsItsOwnEncoding)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32).addTransformedPosition(VertexFormat::DF_V4_16F);
	// Sets an element directly by type; the add methods and this setter must agree on what
	// getDataFormat returns. An element never set reads as DF_NONE.
	f.setDataFormat(VertexFormat::DT_TANGENT, VertexFormat::DF_V4_5551);
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_POSITION), VertexFormat::DF_V3_32);
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_POSITIONT), VertexFormat::DF_V4_16F);
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_TANGENT), VertexFormat::DF_V4_5551);
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_NORMAL), VertexFormat::DF_NONE);
	f.addPosition(VertexFormat::DF_V2_16); // replaces, leaves its neighbour alone
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_POSITION), VertexFormat::DF_V2_16);
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_POSITIONT), VertexFormat::DF_V4_16F);
}

TEST(VertexFormatTest, TextureLayersFillInOrderUpToFour)
{
	VertexFormat f;
	// Five different formats for four layers: distinct values reveal a layer stored in the wrong
	// slot, and the fifth has no slot to go to.
	const VertexFormat::DataFormat formats[5] = {VertexFormat::DF_V2_32, VertexFormat::DF_V2_16, VertexFormat::DF_V2_8,
		VertexFormat::DF_V2_16F, VertexFormat::DF_V1_32};
	for (VertexFormat::DataFormat d : formats)
		f.addTextureCoordinate(d);
	// Relies on the texture types being consecutive values from DT_TEX0, so that adding the layer
	// number selects the slot.
	for (int layer = 0; layer < 4; ++layer)
		EXPECT_EQ(f.getDataFormat(static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + layer)), formats[layer]);
	// The surplus fifth call must not spill into another element such as the tangent.
	EXPECT_EQ(f.getDataFormat(VertexFormat::DT_TANGENT), VertexFormat::DF_NONE);
}

TEST(VertexFormatTest, EqualityIgnoresAlignment)
{
	VertexFormat a;
	a.addPosition(VertexFormat::DF_V3_32);
	VertexFormat b = a;
	// Only the alignment differs here, and the formats still compare equal. Adding an element
	// below is what makes them differ.
	b.setAlignEach(4);
	EXPECT_TRUE(a == b);
	b.addDiffuse(VertexFormat::DF_V4_8);
	EXPECT_FALSE(a == b);
}

TEST(VertexFormatTest, SizeAndDimensionTables)
{
	// Both tables are indexed by the numeric value of DataFormat, so reordering the enumerators
	// breaks this test. Size is not always components times a whole number of bytes: entry 13
	// packs four components into 2 bytes.
	const int sizes[17] = {0, 4, 2, 1, 8, 4, 2, 12, 6, 3, 16, 8, 4, 2, 4, 6, 8};
	const int dims[17] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 2, 3, 4};
	for (int f = 0; f < 17; ++f)
	{
		EXPECT_EQ(VertexFormat::getDataSize(static_cast<VertexFormat::DataFormat>(f)), sizes[f]) << f;
		EXPECT_EQ(VertexFormat::getDataDim(static_cast<VertexFormat::DataFormat>(f)), dims[f]) << f;
	}
	// Values just past either end of the enumeration, 17 and -1, give 0 instead of reading outside
	// a table.
	EXPECT_EQ(VertexFormat::getDataSize(static_cast<VertexFormat::DataFormat>(17)), 0);
	EXPECT_EQ(VertexFormat::getDataDim(static_cast<VertexFormat::DataFormat>(-1)), 0);
	EXPECT_EQ(VertexFormat::getDataSizeAligned(VertexFormat::DF_V3_8, 4), 4);
	EXPECT_EQ(VertexFormat::getDataSizeAligned(VertexFormat::DF_V3_32, 16), 16);
	// An unknown format has size 0, and aligning keeps it 0 instead of raising it to 4.
	EXPECT_EQ(VertexFormat::getDataSizeAligned(static_cast<VertexFormat::DataFormat>(20), 4), 0);
}

namespace
{

// Spells out 16-bit half-float patterns as bytes, low byte first, to match what setData leaves in
// memory on a little-endian machine. 0x3C00 becomes 0x00, 0x3C.
Bytes halves(std::initializer_list<uint16_t> values)
{
	Bytes b;
	for (uint16_t h : values)
	{
		b.push_back(static_cast<unsigned char>(h));
		b.push_back(static_cast<unsigned char>(h >> 8));
	}
	return b;
}

} // namespace

// Each case stores a vector, compares the exact bytes, then reads them back. The two vectors often
// differ, because storing keeps only the low bits and reading treats 8-bit and 16-bit integers as
// signed.
TEST(VertexFormatTest, SetDataThenGetData)
{
	const float nan = std::nanf("");
	// Some rows traced: in 5551, x = 31 and y = 1 give 31 + (1 << 5) = 0x3F, while z = 32 loses
	// its only bit to the 5-bit mask. In 8 bits, 300 keeps 300 - 256 = 44, and 255 is stored as
	// 0xFF and read as -1. In 16 bits, 70000 keeps 70000 - 65536 = 4464, or 0x1170. As a half,
	// -65520 lies midway between the largest finite value, 65504, and 65536, and rounds to minus
	// infinity.
	struct Case
	{
		const char* what;
		VertexFormat::DataFormat format;
		float4 in;
		// Its length also sets the buffer size, so it must hold exactly the bytes the format
		// occupies.
		Bytes stored;
		// Components the format lacks are expected as 0.
		float4 readBack;
	} cases[] = {
		{"5551 masks and the w bit", VertexFormat::DF_V4_5551, float4(31, 1, 32, 0.5f), {0x3F, 0x00},
			float4(31, 1, 0, 0)},
		{"5551 w set", VertexFormat::DF_V4_5551, float4(0, 0, 1, -2), {0x00, 0x84}, float4(0, 0, 1, 1)},
		{"8-bit keeps low bits, reads signed", VertexFormat::DF_V4_8, float4(255, 128, 0, 255),
			{0xFF, 0x80, 0x00, 0xFF}, float4(-1, -128, 0, -1)},
		{"8-bit drops fractions and negatives", VertexFormat::DF_V4_8, float4(-1.5f, 2.7f, 300, 0),
			{0x00, 0x02, 0x2C, 0x00}, float4(0, 2, 44, 0)},
		{"8-bit clamps NaN and huge values", VertexFormat::DF_V2_8, float4(nan, 1e20f, 0, 0), {0x00, 0xFF},
			float4(0, -1, 0, 0)},
		{"16-bit keeps low bits", VertexFormat::DF_V1_16, float4(70000, 9, 9, 9), {0x70, 0x11}, float4(4464, 0, 0, 0)},
		{"16-bit reads signed", VertexFormat::DF_V3_16, float4(65535, 1, 2, 9), {0xFF, 0xFF, 0x01, 0x00, 0x02, 0x00},
			float4(-1, 1, 2, 0)},
		{"halves", VertexFormat::DF_V2_16F, float4(1, -2, 9, 9), halves({0x3C00, 0xC000}), float4(1, -2, 0, 0)},
		{"half overflow", VertexFormat::DF_V3_16F, float4(1e6f, 0.5f, -65520, 9), halves({0x7C00, 0x3800, 0xFC00}),
			float4(INFINITY, 0.5f, -INFINITY, 0)},
	};
	for (const Case& c : cases)
	{
		// One extra byte after the element catches a write past its end.
		Bytes buf(c.stored.size() + 1, 0xCC);
		VertexFormat::setData(c.format, buf.data(), c.in);
		Bytes expected = c.stored;
		expected.push_back(0xCC);
		EXPECT_EQ(buf, expected) << c.what;
		// The 7s prove that getData writes all four components, zeroing those that the format does
		// not store.
		float4 out(7, 7, 7, 7);
		VertexFormat::getData(c.format, buf.data(), &out);
		EXPECT_EQ(out, c.readBack) << c.what;
	}
}

TEST(VertexFormatTest, FloatsAndUnknownFormats)
{
	float4 out(7, 7, 7, 7);
	const float three[3] = {1.5f, -2.5f, 3.25f};
	VertexFormat::getData(VertexFormat::DF_V3_32, three, &out);
	EXPECT_EQ(out, float4(1.5f, -2.5f, 3.25f, 0));

	// Format 0 leaves the output as the previous call set it, unlike a known format, which zeroes
	// missing components.
	VertexFormat::getData(static_cast<VertexFormat::DataFormat>(0), three, &out);
	EXPECT_EQ(out, float4(1.5f, -2.5f, 3.25f, 0)); // untouched

	unsigned char buf[4] = {0xCC, 0xCC, 0xCC, 0xCC};
	// 17 is one past the last format, so nothing may be written.
	VertexFormat::setData(static_cast<VertexFormat::DataFormat>(17), buf, float4(1, 2, 3, 4));
	EXPECT_EQ(buf[0], 0xCC);
}

TEST(VertexFormatTest, CopyDataConvertsAndHonoursPitches)
{
	const float src[4] = {-1.5f, 2.7f, 300.0f, 0.0f};
	unsigned char dst[5] = {0xCC, 0xCC, 0xCC, 0xCC, 0xCC};
	// Arguments run destination, its pitch and format, then source, its pitch and format, then the
	// element count. Converting follows the same rules as setData: -1.5 becomes 0, 2.7 becomes 2
	// and 300 becomes 44.
	VertexFormat::copyData(dst, 4, VertexFormat::DF_V4_8, src, 16, VertexFormat::DF_V4_32, 1);
	EXPECT_EQ(Bytes(dst, dst + 5), (Bytes{0, 2, 44, 0, 0xCC}));

	// Same format with strides: each element copied on its own.
	const unsigned char packed[6] = {1, 2, 3, 4, 5, 6};
	unsigned char strided[12];
	std::memset(strided, 0xCC, sizeof strided);
	// The destination pitch of 4 exceeds the 2-byte element, so the two gap bytes after each
	// element must keep their 0xCC.
	VertexFormat::copyData(strided, 4, VertexFormat::DF_V2_8, packed, 2, VertexFormat::DF_V2_8, 3);
	EXPECT_EQ(Bytes(strided, strided + 12), (Bytes{1, 2, 0xCC, 0xCC, 3, 4, 0xCC, 0xCC, 5, 6, 0xCC, 0xCC}));

	// Same format packed: one block copy.
	unsigned char copy[6] = {};
	VertexFormat::copyData(copy, 2, VertexFormat::DF_V2_8, packed, 2, VertexFormat::DF_V2_8, 3);
	EXPECT_EQ(Bytes(copy, copy + 6), Bytes(packed, packed + 6));

	// Widening fills missing components with 0.
	const unsigned char two[2] = {5, 250};
	float wide[4] = {9, 9, 9, 9};
	VertexFormat::copyData(wide, 16, VertexFormat::DF_V4_32, two, 2, VertexFormat::DF_V2_8, 1);
	EXPECT_EQ(wide[0], 5.0f);
	// The byte 250 is read as signed: 250 - 256 = -6.
	EXPECT_EQ(wide[1], -6.0f);
	EXPECT_EQ(wide[2], 0.0f);
	EXPECT_EQ(wide[3], 0.0f);

	unsigned char untouched = 0xCC;
	// A count of zero writes nothing, even with matching packed formats.
	VertexFormat::copyData(&untouched, 1, VertexFormat::DF_V1_8, packed, 1, VertexFormat::DF_V1_8, 0);
	EXPECT_EQ(untouched, 0xCC);
}
