/*
 * Stores vertex and index arrays in one zero-filled memory block and reorders triangles by
 * distance. setFormat comes first: it fixes the counts and lays out the block, and m_data and
 * m_indexData then point into it. Setters and getters clip their range to those counts and convert
 * between the caller's values and the stored format. The sorts compute a key per triangle from the
 * stored positions, order the triangle numbers in the caller's SortBuffer and rewrite the indices
 * to match. packBones renumbers the bones in use and keeps a list of their old numbers.
 */
#include <gr/DIPrimitive.h>
#include <gr/GraphicsException.h>
#include <gr/SortBuffer.h>
#include <lang/Float.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gr
{

namespace
{

const math::float4 s_identityScaleBias(1.0f, 0.0f, 0.0f, 0.0f);

/** Array starts are kept on 4-byte boundaries so that 16-bit indices and floats are aligned. */
size_t alignUp4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

/** Clips [first, first + count) to [0, limit); returns the count that fits (0 when none). */
int clipRange(int first, int count, int limit)
{
	// A negative start rejects the whole range instead of trimming it.
	if (first < 0 || count <= 0 || first >= limit)
		return 0;
	// Comparing with limit - first avoids overflow in first + count. First 8, count 5 and limit 10
	// give 2.
	return count < limit - first ? count : limit - first;
}

/** A bone number read from a float: 0..254, or -1 when out of range or NaN. */
int boneNumber(float v)
{
	// Written as a negated test so that NaN, which fails both comparisons, is rejected too. The
	// check precedes the cast because converting an out-of-range float to int is undefined.
	if (!(v >= 0.0f && v < 255.0f))
		return -1;
	return static_cast<int>(v);
}

/** A bone matrix applied to p with the translation taken from elements 12, 13 and 14. */
math::float3 boneTransform(const math::float4x4& m, const math::float4& p)
{
	const float* e = m.data();
	return math::float3(e[0] * p.x + e[1] * p.y + e[2] * p.z + e[12], e[4] * p.x + e[5] * p.y + e[6] * p.z + e[13],
		e[8] * p.x + e[9] * p.y + e[10] * p.z + e[14]);
}

} // namespace

// Starts without a block, so every array pointer is null until setFormat. The identity flag is
// true to match the identity scale and bias set here.
DIPrimitive::DIPrimitive() :
	m_positionScaleBias(s_identityScaleBias),
	m_texCoordScaleBias(s_identityScaleBias),
	m_boundMin(0.0f, 0.0f, 0.0f),
	m_boundMax(0.0f, 0.0f, 0.0f),
	m_boundRadius(0.0f),
	m_block(nullptr),
	m_indexData(nullptr),
	m_usedBoneArray(nullptr),
	m_vertices(0),
	m_indices(0),
	m_vertexRangeBegin(0),
	m_vertexRangeEnd(0),
	m_indexRangeBegin(0),
	m_indexRangeEnd(0),
	m_usedBones(0),
	m_texCoordScaleBiasIdentity(true)
{
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
		m_data[t] = nullptr;
}

DIPrimitive::~DIPrimitive()
{
	clearState();
	// The qualified name picks this class's version without virtual dispatch.
	DIPrimitive::deallocate();
}

// Resets format, counts, ranges and the bone list, but not the block, the bounds or the scale and
// bias values. Callers that drop the format therefore also call deallocate.
void DIPrimitive::clearState()
{
	m_usedBones = 0;
	m_format = VertexFormat();
	std::free(m_usedBoneArray);
	m_usedBoneArray = nullptr;
	m_vertices = 0;
	m_indices = 0;
	m_vertexRangeBegin = 0;
	m_vertexRangeEnd = 0;
	m_indexRangeBegin = 0;
	m_indexRangeEnd = 0;
}

void DIPrimitive::setFormat(const VertexFormat& format, int vertices, int indices)
{
	// Both counts are checked before anything is cleared, so a rejected call leaves the primitive
	// as it was.
	if (vertices < 0)
		lang::throwError(GraphicsException(lang::Format("Vertex count {0} out of range", vertices)));
	if (indices < 0 || indices > 0xFFFF)
		lang::throwError(GraphicsException(lang::Format("Index count {0} out of range", indices)));

	clearState();
	deallocate();
	m_format = format;
	m_indices = indices;
	m_vertices = vertices;
	m_vertexRangeBegin = 0;
	m_vertexRangeEnd = vertices;
	m_indexRangeBegin = 0;
	m_indexRangeEnd = indices;
	// The members must be set by now, because allocate reads them and not its arguments.
	allocate(m_format, m_vertices, m_indices);
}

// Lays the arrays out one after another, in data type order, with the indices last. With 3
// vertices and strides of 12 and 6 bytes, the arrays start at 0 and 36, the second ends at 54, and
// the indices start at 56.
void DIPrimitive::allocate(const VertexFormat&, int, int)
{
	DIPrimitive::deallocate();
	const int align = m_format.alignEach();
	size_t offsets[VertexFormat::DT_SIZE];
	size_t size = 0;
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
	{
		const VertexFormat::DataFormat f = m_format.getDataFormat(static_cast<VertexFormat::DataType>(t));
		// Recorded for absent types too, but the second loop uses it only for types the format
		// has.
		offsets[t] = size;
		if (f != VertexFormat::DF_NONE)
			size = alignUp4(size + static_cast<size_t>(m_vertices) * VertexFormat::getDataSizeAligned(f, align));
	}
	const size_t indexOffset = size;
	size += 2 * static_cast<size_t>(m_indices);
	// Without vertices data and indices there is no block, and the array pointers stay null.
	if (size == 0)
		return;

	// Zero-filled, so values that are not set read back as zero bytes, not as leftovers.
	m_block = static_cast<unsigned char*>(std::calloc(size, 1));
	if (!m_block)
		lang::throw_OutOfMemoryException();
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
	{
		if (m_format.getDataFormat(static_cast<VertexFormat::DataType>(t)) != VertexFormat::DF_NONE)
			m_data[t] = m_block + offsets[t];
	}
	if (m_indices > 0)
		m_indexData = reinterpret_cast<unsigned short*>(m_block + indexOffset);
}

void DIPrimitive::deallocate()
{
	// One free releases all arrays, as they are parts of the same block. The pointers are cleared
	// with it so that none is left pointing into freed memory; a second call is then harmless.
	std::free(m_block);
	m_block = nullptr;
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
		m_data[t] = nullptr;
	m_indexData = nullptr;
}

void DIPrimitive::setVertexPositions(int first, const math::float4* v, int count)
{
	// Like the other float4 setters below, this leaves range clipping and conversion to
	// setVertexData, which ignores the call if the format has no such array.
	setVertexData(VertexFormat::DT_POSITION, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexPositionScaleBias(const math::float4& scaleBias) { m_positionScaleBias = scaleBias; }

void DIPrimitive::setVertexTransformedPositions(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_POSITIONT, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexNormals(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_NORMAL, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexDiffuseColors(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_DIFFUSE, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexSpecularColors(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_SPECULAR, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTangents(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_TANGENT, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexBoneWeights(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_BONEWEIGHTS, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexBoneIndices(int first, const math::float4* v, int count)
{
	setVertexData(VertexFormat::DT_BONEINDICES, first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTextureCoordinates(int first, int layer, const math::float4* v, int count)
{
	// Four layers, 0 to 3, follow DT_TEX0; another number would address a different data type.
	if (layer < 0 || layer > 3)
		return;
	setVertexData(
		static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + layer), first, v, VertexFormat::DF_V4_32, count);
}

void DIPrimitive::setVertexTextureCoordinateScaleBias(const math::float4& scaleBias)
{
	m_texCoordScaleBias = scaleBias;
	// The flag caches this comparison, so it must be updated whenever the value changes.
	m_texCoordScaleBiasIdentity = scaleBias == s_identityScaleBias;
}

void DIPrimitive::setVertexData(
	VertexFormat::DataType type, int first, const void* data, VertexFormat::DataFormat format, int count)
{
	// A type the format lacks is skipped silently, so callers can offer data without asking first.
	if (type < 0 || type >= VertexFormat::DT_SIZE || !m_data[type] || !data)
		return;
	const int n = clipRange(first, count, m_vertices);
	if (n == 0)
		return;
	const VertexFormat::DataFormat own = m_format.getDataFormat(type);
	const int pitch = VertexFormat::getDataSizeAligned(own, m_format.alignEach());
	// The source is packed tightly at the size of its own format, while the destination advances
	// by the aligned pitch. The offset is computed in size_t, so large arrays do not overflow int.
	VertexFormat::copyData(m_data[type] + static_cast<size_t>(first) * pitch, pitch, own, data,
		VertexFormat::getDataSize(format), format, n);
}

// Writes only the entries that fit the vertex count; those of v beyond that keep their old values.
void DIPrimitive::getVertexData(VertexFormat::DataType type, int first, math::float4* v, int count) const
{
	const int n = clipRange(first, count, m_vertices);
	if (n == 0)
		return;
	if (type < 0 || type >= VertexFormat::DT_SIZE || !m_data[type])
	{
		// An array the format lacks reads as zeros, which packBones and the distance code rely on
		// when weights or indices are absent.
		for (int i = 0; i < n; ++i)
			v[i] = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
		return;
	}
	const VertexFormat::DataFormat own = m_format.getDataFormat(type);
	const int pitch = VertexFormat::getDataSizeAligned(own, m_format.alignEach());
	// The 16 is the size of one float4 in the output.
	VertexFormat::copyData(
		v, 16, VertexFormat::DF_V4_32, m_data[type] + static_cast<size_t>(first) * pitch, pitch, own, n);
}

// An out-of-range vertex yields the origin, so a triangle whose index is too large can still get a
// distance.
void DIPrimitive::readPosition(int vertex, math::float4* out) const
{
	*out = math::float4(0.0f, 0.0f, 0.0f, 0.0f);
	if (vertex >= 0 && vertex < m_vertices)
		getVertexData(VertexFormat::DT_POSITION, vertex, out, 1);
}

void DIPrimitive::getVertexPositions(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_POSITION, first, v, count);
}

void DIPrimitive::getVertexNormals(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_NORMAL, first, v, count);
}

void DIPrimitive::getVertexDiffuseColors(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_DIFFUSE, first, v, count);
}

void DIPrimitive::getVertexSpecularColors(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_SPECULAR, first, v, count);
}

void DIPrimitive::getVertexTangents(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_TANGENT, first, v, count);
}

void DIPrimitive::getVertexBoneWeights(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_BONEWEIGHTS, first, v, count);
}

void DIPrimitive::getVertexBoneIndices(int first, math::float4* v, int count) const
{
	getVertexData(VertexFormat::DT_BONEINDICES, first, v, count);
}

void DIPrimitive::getVertexTextureCoordinates(int first, int layer, math::float4* v, int count) const
{
	// Unlike a missing array, a bad layer leaves v untouched.
	if (layer < 0 || layer > 3)
		return;
	getVertexData(static_cast<VertexFormat::DataType>(VertexFormat::DT_TEX0 + layer), first, v, count);
}

// Hands out a pointer into the block, not a copy; it is valid only until the next setFormat or
// deallocate. Step between vertices by pitch, which includes alignment padding.
void DIPrimitive::getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitch)
{
	if (type < 0 || type >= VertexFormat::DT_SIZE)
	{
		*data = nullptr;
		*pitch = 0;
		return;
	}
	*data = m_data[type];
	*pitch = VertexFormat::getDataSizeAligned(m_format.getDataFormat(type), m_format.alignEach());
}

void DIPrimitive::getIndexDataPtr(unsigned short** data, int* pitch)
{
	*data = m_indexData;
	*pitch = 2;
}

void DIPrimitive::setIndexData(int first, const void* data, int bytesPerIndex, int count)
{
	const int n = clipRange(first, count, m_indices);
	if (n == 0 || !data)
		return;
	unsigned short* out = m_indexData + first;
	const unsigned char* in = static_cast<const unsigned char*>(data);
	switch (bytesPerIndex)
	{
	case 1:
		// Each byte is widened to 16 bits.
		for (int i = 0; i < n; ++i)
			out[i] = in[i];
		break;
	case 2: std::memcpy(out, in, 2 * static_cast<size_t>(n)); break;
	case 4:
		for (int i = 0; i < n; ++i)
		{
			uint32_t v;
			// Copied bytewise because the source need not be aligned for 32-bit reads.
			std::memcpy(&v, in + 4 * i, 4);
			// Only the low 16 bits are kept, so 65537 is stored as 1.
			out[i] = static_cast<unsigned short>(v);
		}
		break;
	default: break;
	}
}

void DIPrimitive::setIndices(int first, const int* data, int count)
{
	const int n = clipRange(first, count, m_indices);
	for (int i = 0; i < n; ++i)
		m_indexData[first + i] = static_cast<unsigned short>(data[i]);
}

void DIPrimitive::getIndices(int first, int* data, int count) const
{
	const int n = clipRange(first, count, m_indices);
	for (int i = 0; i < n; ++i)
		data[i] = m_indexData[first + i];
}

// Clamped to 0 up to the vertex count: with 10 vertices, 15 becomes 10 and -3 becomes 0. The four
// range setters do not compare begin with end.
void DIPrimitive::setVertexRangeBegin(int i) { m_vertexRangeBegin = std::min(std::max(i, 0), m_vertices); }

void DIPrimitive::setVertexRangeEnd(int i) { m_vertexRangeEnd = std::min(std::max(i, 0), m_vertices); }

void DIPrimitive::setIndexRangeBegin(int i) { m_indexRangeBegin = std::min(std::max(i, 0), m_indices); }

void DIPrimitive::setIndexRangeEnd(int i) { m_indexRangeEnd = std::min(std::max(i, 0), m_indices); }

void DIPrimitive::setBound(const math::float3& boundMin, const math::float3& boundMax, float radius)
{
	m_boundMin = boundMin;
	m_boundMax = boundMax;
	m_boundRadius = radius;
}

// Keeps its own copy of the numbers, which packBones needs because it passes a local array. A
// count of zero leaves the list null.
void DIPrimitive::setUsedBones(const unsigned char* bones, int count)
{
	std::free(m_usedBoneArray);
	m_usedBoneArray = nullptr;
	// The count is kept in 8 bits: at most 255 bones (numbers 0..254).
	if (count < 0)
		count = 0;
	if (count > 255)
		count = 255;
	m_usedBones = static_cast<unsigned char>(count);
	if (count >= 1)
	{
		m_usedBoneArray = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(count)));
		if (!m_usedBoneArray)
			lang::throw_OutOfMemoryException();
		std::memcpy(m_usedBoneArray, bones, static_cast<size_t>(count));
	}
}

// Replaces the bone numbers in the vertices by positions in a compact list of the bones in use. If
// only bones 3 and 7 carry weight, the list is {3, 7} and the vertices then hold 0 and 1. A later
// run would see those new numbers, so its list would no longer name the original bones.
void DIPrimitive::packBones()
{
	if (!m_data[VertexFormat::DT_BONEINDICES])
		return;

	bool used[255] = {};
	for (int v = 0; v < m_vertices; ++v)
	{
		math::float4 w;
		math::float4 b;
		getVertexBoneWeights(v, &w, 1);
		getVertexBoneIndices(v, &b, 1);
		for (int k = 0; k < 4; ++k)
		{
			const int bone = boneNumber(b[k]);
			// A bone with no weight has no influence, so it does not earn a place in the list.
			if (w[k] > 0.0f && bone >= 0)
				used[bone] = true;
		}
	}

	unsigned char list[255];
	int remap[255];
	int count = 0;
	for (int bone = 0; bone < 255; ++bone)
	{
		// Bones not in use map to 0, which is a valid position whenever the list has an entry.
		remap[bone] = 0;
		if (used[bone])
		{
			remap[bone] = count;
			list[count++] = static_cast<unsigned char>(bone);
		}
	}
	// Ascending order of the old numbers follows from the loop above, and 255 candidates fit the
	// 8-bit count.
	setUsedBones(list, count);

	for (int v = 0; v < m_vertices; ++v)
	{
		math::float4 b;
		getVertexBoneIndices(v, &b, 1);
		for (int k = 0; k < 4; ++k)
		{
			const int bone = boneNumber(b[k]);
			b[k] = static_cast<float>(bone >= 0 ? remap[bone] : 0);
		}
		setVertexBoneIndices(v, &b, 1);
	}
}

// The middle of the box around all positions, not their average, so crowded vertices do not pull
// it. With x running from 2 to 10, it gives 6.
math::float3 DIPrimitive::center() const
{
	if (m_vertices <= 0)
		return math::float3(0.0f, 0.0f, 0.0f);
	math::float3 lo(lang::Float::MAX_VALUE, lang::Float::MAX_VALUE, lang::Float::MAX_VALUE);
	math::float3 hi(-lang::Float::MAX_VALUE, -lang::Float::MAX_VALUE, -lang::Float::MAX_VALUE);
	for (int v = 0; v < m_vertices; ++v)
	{
		math::float4 p;
		readPosition(v, &p);
		for (int k = 0; k < 3; ++k)
		{
			lo[k] = std::min(lo[k], p[k]);
			hi[k] = std::max(hi[k], p[k]);
		}
	}
	return math::float3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
}

// Fills order with 0, 1, 2 and so on, and keys with squared distances from the eye to each
// triangle's centre. Squared values sort the same way and need no square root.
void DIPrimitive::getTriangleDistances(const math::float3& eye, const math::float4x4& world,
	const math::float4x4* bones, int boneCount, unsigned short* order, float* keys, int triangles) const
{
	const int available = m_indexData ? m_indices / 3 : 0;
	// Without a weights array the rigid path is taken even if matrices are given.
	const bool skinned = bones && m_data[VertexFormat::DT_BONEWEIGHTS];
	const float third = 0.33333334f;
	for (int t = 0; t < triangles; ++t)
	{
		order[t] = static_cast<unsigned short>(t);
		// Triangles beyond the index data get a zero key; sortByDistance never asks for them.
		if (t >= available)
		{
			keys[t] = 0.0f;
			continue;
		}
		math::float4 p[3];
		for (int k = 0; k < 3; ++k)
			readPosition(m_indexData[3 * t + k], &p[k]);

		float c[4];
		if (skinned)
		{
			math::float3 sum(0.0f, 0.0f, 0.0f);
			for (int k = 0; k < 3; ++k)
			{
				const int vertex = m_indexData[3 * t + k];
				math::float4 w(0.0f, 0.0f, 0.0f, 0.0f);
				math::float4 b(0.0f, 0.0f, 0.0f, 0.0f);
				if (vertex < m_vertices)
				{
					getVertexBoneWeights(vertex, &w, 1);
					getVertexBoneIndices(vertex, &b, 1);
				}
				// A bone number outside the matrix array leaves the point where it is.
				const int b0 = boneNumber(b.x);
				const int b1 = boneNumber(b.y);
				const math::float3 q0 = (b0 >= 0 && b0 < boneCount) ? boneTransform(bones[b0], p[k]) : p[k].xyz();
				const math::float3 q1 = (b1 >= 0 && b1 < boneCount) ? boneTransform(bones[b1], p[k]) : p[k].xyz();
				// Blends two bones, the second taking the rest of the first weight: with w.x 0.25
				// it is a quarter of q0 and three quarters of q1. The other two weights are not
				// used, and the world matrix is not applied on this path.
				sum += q0 * w.x + q1 * (1.0f - w.x);
			}
			c[0] = sum.x * third;
			c[1] = sum.y * third;
			c[2] = sum.z * third;
			c[3] = 1.0f;
		}
		else
		{
			// Averaging before the transform gives the same centre as transforming all three
			// corners, up to rounding, for one matrix product instead of three.
			const float cx = (p[0].x + p[1].x + p[2].x) * third;
			const float cy = (p[0].y + p[1].y + p[2].y) * third;
			const float cz = (p[0].z + p[1].z + p[2].z) * third;
			for (int i = 0; i < 4; ++i)
				c[i] = world.m[i][0] * cx + world.m[i][1] * cy + world.m[i][2] * cz + world.m[i][3];
		}
		// The fourth difference is zero when skinned, and also for a world matrix whose last row
		// is 0, 0, 0, 1.
		const float d[4] = {c[0] - eye.x, c[1] - eye.y, c[2] - eye.z, c[3] - 1.0f};
		keys[t] = d[0] * d[0] + d[1] * d[1] + d[2] * d[2] + d[3] * d[3];
	}
}

void DIPrimitive::sortByDistance(const math::float3& eye, const math::float4x4& world, const math::float4x4* bones,
	int boneCount, SortBuffer& buf, bool farthestFirst)
{
	const int triangles = m_indexData ? m_indices / 3 : 0;
	if (triangles == 0)
		return;
	// The shorts hold the order followed by room for the rewritten indices, the floats one key per
	// triangle. 12 indices make 4 triangles, so 16 shorts and 4 floats are used.
	buf.reset(triangles + m_indices, triangles);
	float* keys = buf.floats;
	unsigned short* order = buf.shorts;
	getTriangleDistances(eye, world, bones, boneCount, order, keys, triangles);
	// NaN keys would break the comparison's ordering; they sort as the farthest.
	for (int t = 0; t < triangles; ++t)
	{
		if (keys[t] != keys[t])
			keys[t] = lang::Float::MAX_VALUE;
	}
	// The sort moves triangle numbers and leaves keys in place, so keys[a] still belongs to
	// triangle a. Triangles with equal keys may come out in either order.
	if (farthestFirst)
		std::sort(order, order + triangles, [keys](unsigned short a, unsigned short b) { return keys[a] > keys[b]; });
	else
		std::sort(order, order + triangles, [keys](unsigned short a, unsigned short b) { return keys[a] < keys[b]; });
	reorderTriangles(order, order + triangles);
}

void DIPrimitive::sortBackToFront(
	const math::float3& eye, const math::float4x4& world, const math::float4x4* bones, int boneCount, SortBuffer& buf)
{
	sortByDistance(eye, world, bones, boneCount, buf, true);
}

void DIPrimitive::sortFrontToBack(
	const math::float3& eye, const math::float4x4& world, const math::float4x4* bones, int boneCount, SortBuffer& buf)
{
	sortByDistance(eye, world, bones, boneCount, buf, false);
}

void DIPrimitive::sortInsideOut(SortBuffer& buf)
{
	// The identity matrix keeps the measurement in the stored positions' own space, around their
	// box centre, so the result does not depend on the viewer.
	sortByDistance(center(), math::float4x4(1.f), nullptr, 0, buf, false);
}

void DIPrimitive::sortOutsideIn(SortBuffer& buf)
{
	sortByDistance(center(), math::float4x4(1.f), nullptr, 0, buf, true);
}

// Entry k of order names the old triangle that moves to place k. Order {1, 0} turns indices 0 1 2,
// 2 1 3 into 2 1 3, 0 1 2. temp must hold three entries per triangle and must not overlap order.
void DIPrimitive::reorderTriangles(const unsigned short* order, unsigned short* temp)
{
	if (!m_indexData)
		return;
	const int triangles = m_indices / 3;
	for (int k = 0; k < triangles; ++k)
	{
		// A triangle number past the array keeps the triangle that stood there.
		const int t = order[k] < triangles ? order[k] : k;
		temp[3 * k] = m_indexData[3 * t];
		temp[3 * k + 1] = m_indexData[3 * t + 1];
		temp[3 * k + 2] = m_indexData[3 * t + 2];
	}
	// Copied back only when complete, since the loop still reads the old indices. Each triangle
	// takes 6 bytes, and one or two leftover indices at the end stay in place.
	std::memcpy(m_indexData, temp, 6 * static_cast<size_t>(triangles));
}

} // gr
