#ifndef GR_VERTEXFORMAT_H
#define GR_VERTEXFORMAT_H

namespace math
{
class float4;
}

namespace gr
{

/**
 * Which elements a vertex carries and how each is encoded: one encoding per element kind plus
 * the vertex and per-element alignments, a few bytes that are cheap to copy and compare.
 * Each encoding has a byte of its own: the encodings run to 16, one more than a nibble holds.
 */
class VertexFormat
{
public:
	/** Element kinds; each appears at most once in a vertex. */
	enum DataType : int
	{
		DT_POSITION = 0,
		DT_POSITIONT = 1,
		DT_BONEWEIGHTS = 2,
		DT_BONEINDICES = 3,
		DT_NORMAL = 4,
		DT_DIFFUSE = 5,
		DT_SPECULAR = 6,
		DT_TEX0 = 7,
		DT_TEX1 = 8,
		DT_TEX2 = 9,
		DT_TEX3 = 10,
		DT_TANGENT = 11,
		DT_SIZE = 12
	};

	/** Element encodings; DF_NONE means the element is absent. */
	enum DataFormat : int
	{
		DF_NONE = 0,
		DF_V1_32 = 1,
		DF_V1_16 = 2,
		DF_V1_8 = 3,
		DF_V2_32 = 4,
		DF_V2_16 = 5,
		DF_V2_8 = 6,
		DF_V3_32 = 7,
		DF_V3_16 = 8,
		DF_V3_8 = 9,
		DF_V4_32 = 10,
		DF_V4_16 = 11,
		DF_V4_8 = 12,
		DF_V4_5551 = 13,
		DF_V2_16F = 14,
		DF_V3_16F = 15,
		DF_V4_16F = 16,
		DF_SIZE = 17
	};

	VertexFormat();

	VertexFormat& addPosition(DataFormat f);
	VertexFormat& addTransformedPosition(DataFormat f);
	VertexFormat& addDiffuse(DataFormat f);
	/** Puts f into the first absent texture layer 0..3; changes nothing when all four are present. */
	VertexFormat& addTextureCoordinate(DataFormat f);

	/** Sets the encoding of any element kind (DF_NONE removes it); out-of-range kinds are ignored. */
	VertexFormat& setDataFormat(DataType t, DataFormat f);

	DataFormat getDataFormat(DataType t) const;

	/** Per-element alignment in bytes (a power of two). */
	void setAlignEach(int a);
	int alignEach() const { return m_alignEach; }

	/** Bytes of one vertex: aligned element sizes summed, rounded up to the vertex alignment. */
	int vertexSize() const;

	/** Equal when all twelve element encodings are equal; alignments are not compared. */
	bool operator==(const VertexFormat& other) const;
	bool operator!=(const VertexFormat& other) const { return !(*this == other); }

	/** Bytes of one element of that encoding (0 outside 1..16). */
	static int getDataSize(DataFormat f);
	/** Components of one element of that encoding (0 outside 1..16). */
	static int getDataDim(DataFormat f);
	/** getDataSize rounded up to a multiple of align (0 outside 1..16). */
	static int getDataSizeAligned(DataFormat f, int align);

	/** Reads one element into out; components past the encoding's dimension become 0. */
	static void getData(DataFormat f, const void* src, math::float4* out);
	/** Writes one element from v (integer encodings keep the low bits of the clamped value). */
	static void setData(DataFormat f, void* dst, const math::float4& v);
	/** Converts count elements between encodings, advancing each side by its pitch. */
	static void copyData(
		void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch, DataFormat srcFormat, int count);

private:
	unsigned char m_formats[DT_SIZE];
	unsigned char m_align;
	unsigned char m_alignEach;
};

} // gr

#endif
