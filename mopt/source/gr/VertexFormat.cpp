/*
 * Describes a vertex as one data format per slot, and packs or unpacks single elements in those
 * formats. Two tables indexed by format give byte size and component count; the size queries and
 * converters read them after checking the format. Conversion goes through a float4: getData widens
 * an element to four floats, setData narrows four floats to an element, and copyData chains the
 * two over a strided array unless both formats match. An invalid format has size 0 and is skipped
 * without an error.
 */
#include <gr/VertexFormat.h>
#include <math/float4.h>
#include "HalfFloat.h"
#include <cstdint>
#include <cstring>

namespace gr
{

namespace
{

// Bytes per element, indexed by DataFormat, so the order must follow the enum. Entries must also
// agree with s_dataDim and kindOf: three 16-bit components take 6 bytes here.
const int s_dataSize[VertexFormat::DF_SIZE] = {0, 4, 2, 1, 8, 4, 2, 12, 6, 3, 16, 8, 4, 2, 4, 6, 8};
const int s_dataDim[VertexFormat::DF_SIZE] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 2, 3, 4};

bool validFormat(int f) { return f > VertexFormat::DF_NONE && f < VertexFormat::DF_SIZE; }

enum Kind
{
	KIND_FLOAT,
	KIND_INT16,
	KIND_INT8,
	KIND_5551,
	KIND_HALF
};

Kind kindOf(int f)
{
	switch (f)
	{
	case VertexFormat::DF_V1_16:
	case VertexFormat::DF_V2_16:
	case VertexFormat::DF_V3_16:
	case VertexFormat::DF_V4_16: return KIND_INT16;
	case VertexFormat::DF_V1_8:
	case VertexFormat::DF_V2_8:
	case VertexFormat::DF_V3_8:
	case VertexFormat::DF_V4_8: return KIND_INT8;
	case VertexFormat::DF_V4_5551: return KIND_5551;
	case VertexFormat::DF_V2_16F:
	case VertexFormat::DF_V3_16F:
	case VertexFormat::DF_V4_16F: return KIND_HALF;
	// Formats not listed above are copied as 4-byte floats, so a new packed format needs its own
	// case.
	default: return KIND_FLOAT;
	}
}

/** Fraction dropped, negative and NaN give 0, values past the range the maximum. */
uint32_t toUnsigned(float v)
{
	// Written as a negation so that NaN, which fails the comparison, also ends here.
	if (!(v > 0.0f))
		return 0;
	// Tested before the cast, because converting a float outside the target type's range is
	// undefined in C++.
	if (v >= 4294967296.0f)
		return 0xFFFFFFFFu;
	return static_cast<uint32_t>(v);
}

/** Fraction dropped, NaN gives 0, values past the range saturate. */
int32_t toSigned(float v)
{
	if (v != v)
		return 0;
	if (v >= 2147483648.0f)
		return INT32_MAX;
	if (v <= -2147483648.0f)
		return INT32_MIN;
	return static_cast<int32_t>(v);
}

} // namespace

// Zeroed bytes have to read back as DF_NONE, since addTextureCoordinate takes such slots as free.
VertexFormat::VertexFormat() : m_align(1), m_alignEach(1) { std::memset(m_formats, 0, sizeof m_formats); }

VertexFormat& VertexFormat::setDataFormat(DataType t, DataFormat f)
{
	// An invalid slot or format changes nothing, and chained calls carry on.
	if (t < 0 || t >= DT_SIZE || f < 0 || f >= DF_SIZE)
		return *this;
	m_formats[t] = static_cast<unsigned char>(f);
	return *this;
}

VertexFormat& VertexFormat::addPosition(DataFormat f) { return setDataFormat(DT_POSITION, f); }

VertexFormat& VertexFormat::addTransformedPosition(DataFormat f) { return setDataFormat(DT_POSITIONT, f); }

VertexFormat& VertexFormat::addDiffuse(DataFormat f) { return setDataFormat(DT_DIFFUSE, f); }

VertexFormat& VertexFormat::addTextureCoordinate(DataFormat f)
{
	// Takes the first free texture slot, so call order decides the numbering. With all four in use
	// the format is dropped silently.
	for (int t = DT_TEX0; t <= DT_TEX3; ++t)
	{
		if (getDataFormat(static_cast<DataType>(t)) == DF_NONE)
			return setDataFormat(static_cast<DataType>(t), f);
	}
	return *this;
}

VertexFormat::DataFormat VertexFormat::getDataFormat(DataType t) const
{
	if (t < 0 || t >= DT_SIZE)
		return DF_NONE;
	return static_cast<DataFormat>(m_formats[t]);
}

// Values outside 1 to 255 become 1; the cast would otherwise turn 256 into 0.
void VertexFormat::setAlignEach(int a) { m_alignEach = static_cast<unsigned char>(a > 0 && a < 256 ? a : 1); }

int VertexFormat::vertexSize() const
{
	int size = 0;
	// Each slot is padded before summing: 12 and 3 bytes with m_alignEach 4 give 12 + 4 = 16.
	for (int t = 0; t < DT_SIZE; ++t)
		size += getDataSizeAligned(getDataFormat(static_cast<DataType>(t)), m_alignEach);
	return (size + m_align - 1) / m_align * m_align;
}

bool VertexFormat::operator==(const VertexFormat& other) const
{
	return std::memcmp(m_formats, other.m_formats, sizeof m_formats) == 0;
}

int VertexFormat::getDataSize(DataFormat f) { return validFormat(f) ? s_dataSize[f] : 0; }

int VertexFormat::getDataDim(DataFormat f) { return validFormat(f) ? s_dataDim[f] : 0; }

int VertexFormat::getDataSizeAligned(DataFormat f, int align)
{
	if (!validFormat(f))
		return 0;
	if (align < 1)
		align = 1;
	// Rounds up by integer division, so align need not be a power of two: size 4 with align 3
	// gives 6 / 3 * 3 = 6.
	return (s_dataSize[f] + align - 1) / align * align;
}

// Components the format lacks come out as 0, w included. An invalid format leaves *out untouched.
void VertexFormat::getData(DataFormat f, const void* src, math::float4* out)
{
	if (!validFormat(f))
		return;
	const unsigned char* p = static_cast<const unsigned char*>(src);
	float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	const int dim = s_dataDim[f];
	switch (kindOf(f))
	{
	case KIND_FLOAT: std::memcpy(v, p, 4 * dim); break;
	case KIND_INT16:
		for (int i = 0; i < dim; ++i)
		{
			int16_t s;
			// Copied bytewise because src need not be aligned for a 16-bit read.
			std::memcpy(&s, p + 2 * i, 2);
			v[i] = s;
		}
		break;
	case KIND_INT8:
		for (int i = 0; i < dim; ++i)
			v[i] = static_cast<signed char>(p[i]);
		break;
	case KIND_5551:
	{
		uint16_t w;
		std::memcpy(&w, p, 2);
		v[0] = static_cast<float>(w & 31);
		v[1] = static_cast<float>((w >> 5) & 31);
		v[2] = static_cast<float>((w >> 10) & 31);
		v[3] = static_cast<float>(w >> 15);
		break;
	}
	case KIND_HALF:
		for (int i = 0; i < dim; ++i)
		{
			uint16_t h;
			std::memcpy(&h, p + 2 * i, 2);
			v[i] = halfToFloat(h);
		}
		break;
	}
	*out = math::float4(v[0], v[1], v[2], v[3]);
}

void VertexFormat::setData(DataFormat f, void* dst, const math::float4& in)
{
	if (!validFormat(f))
		return;
	unsigned char* p = static_cast<unsigned char*>(dst);
	const float v[4] = {in.x, in.y, in.z, in.w};
	const int dim = s_dataDim[f];
	switch (kindOf(f))
	{
	case KIND_FLOAT: std::memcpy(p, v, 4 * dim); break;
	case KIND_INT16:
		for (int i = 0; i < dim; ++i)
		{
			const uint16_t s = static_cast<uint16_t>(toUnsigned(v[i]));
			std::memcpy(p + 2 * i, &s, 2);
		}
		break;
	case KIND_INT8:
		for (int i = 0; i < dim; ++i)
			p[i] = static_cast<unsigned char>(toUnsigned(v[i]));
		break;
	case KIND_5551:
	{
		// Colour components keep their low five bits, so 33 wraps to 1. Input (1, 2, 3, 1) packs
		// to 1 + 64 + 3072 + 32768 = 35905.
		uint32_t w = (static_cast<uint32_t>(toSigned(v[0])) & 31) |
			((static_cast<uint32_t>(toSigned(v[1])) & 31) << 5) | ((static_cast<uint32_t>(toSigned(v[2])) & 31) << 10);
		// The fraction is dropped first, so 0.5 leaves the top bit clear.
		if (toSigned(v[3]) != 0)
			w |= 0x8000;
		const uint16_t s = static_cast<uint16_t>(w);
		std::memcpy(p, &s, 2);
		break;
	}
	case KIND_HALF:
		for (int i = 0; i < dim; ++i)
		{
			const uint16_t h = floatToHalf(v[i]);
			std::memcpy(p + 2 * i, &h, 2);
		}
		break;
	}
}

void VertexFormat::copyData(
	void* dst, int dstPitch, DataFormat dstFormat, const void* src, int srcPitch, DataFormat srcFormat, int count)
{
	if (count < 1)
		return;
	unsigned char* d = static_cast<unsigned char*>(dst);
	const unsigned char* s = static_cast<const unsigned char*>(src);
	if (dstFormat == srcFormat)
	{
		const int size = getDataSize(srcFormat);
		if (size == 0)
			return;
		// Tightly packed on both sides, the whole array is one block; otherwise the loop below
		// leaves the bytes between elements alone.
		if (dstPitch == size && srcPitch == size)
		{
			std::memcpy(d, s, static_cast<size_t>(count) * size);
			return;
		}
		for (int i = 0; i < count; ++i, d += dstPitch, s += srcPitch)
			std::memcpy(d, s, size);
		return;
	}
	for (int i = 0; i < count; ++i, d += dstPitch, s += srcPitch)
	{
		// Zeroed first because getData writes nothing for an invalid source format; the
		// destination then receives zeros.
		math::float4 v(0.0f, 0.0f, 0.0f, 0.0f);
		getData(srcFormat, s, &v);
		setData(dstFormat, d, v);
	}
}

} // gr
