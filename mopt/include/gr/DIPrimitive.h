#ifndef GR_DIPRIMITIVE_H
#define GR_DIPRIMITIVE_H

#include <gr/Primitive.h>
#include <gr/VertexFormat.h>
#include <math/float3.h>
#include <math/float4.h>
#include <math/float4x4.h>

namespace gr
{

class SortBuffer;

/**
 * The system-memory half of a primitive: vertex arrays laid out by a VertexFormat, a 16-bit
 * index array, ranges, bound, scale-biases, used bones and triangle depth sorting.
 * A device class adds setShader, render, type and shader.
 */
class DIPrimitive : public Primitive
{
public:
	DIPrimitive();
	~DIPrimitive() override;

	DIPrimitive(const DIPrimitive&) = delete;
	DIPrimitive& operator=(const DIPrimitive&) = delete;

	void setVertexPositions(int first, const math::float4* v, int count) override;
	void setVertexPositionScaleBias(const math::float4& scaleBias) override;
	void setVertexTransformedPositions(int first, const math::float4* v, int count) override;
	void setVertexNormals(int first, const math::float4* v, int count) override;
	void setVertexDiffuseColors(int first, const math::float4* v, int count) override;
	void setVertexSpecularColors(int first, const math::float4* v, int count) override;
	void setVertexTangents(int first, const math::float4* v, int count) override;
	void setVertexBoneWeights(int first, const math::float4* v, int count) override;
	void setVertexBoneIndices(int first, const math::float4* v, int count) override;
	void setVertexTextureCoordinates(int first, int layer, const math::float4* v, int count) override;
	void setVertexTextureCoordinateScaleBias(const math::float4& scaleBias) override;
	void setVertexData(
		VertexFormat::DataType type, int first, const void* data, VertexFormat::DataFormat format, int count) override;
	void setIndexData(int first, const void* data, int bytesPerIndex, int count) override;
	void setIndices(int first, const int* data, int count) override;
	void packBones() override;
	void setUsedBones(const unsigned char* bones, int count) override;
	void getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitch) override;
	void getIndexDataPtr(unsigned short** data, int* pitch) override;
	void setVertexRangeBegin(int i) override;
	void setVertexRangeEnd(int i) override;
	void setIndexRangeBegin(int i) override;
	void setIndexRangeEnd(int i) override;
	void setBound(const math::float3& boundMin, const math::float3& boundMax, float radius) override;
	int vertexRangeBegin() const override { return m_vertexRangeBegin; }
	int vertexRangeEnd() const override { return m_vertexRangeEnd; }
	int indexRangeBegin() const override { return m_indexRangeBegin; }
	int indexRangeEnd() const override { return m_indexRangeEnd; }
	const unsigned char* usedBoneArray() const override { return m_usedBoneArray; }
	int usedBones() const override { return m_usedBones; }
	int vertices() const override { return m_vertices; }
	int indices() const override { return m_indices; }
	const VertexFormat& vertexFormat() const override { return m_format; }
	void getVertexPositions(int first, math::float4* v, int count) const override;
	void getVertexNormals(int first, math::float4* v, int count) const override;
	void getVertexDiffuseColors(int first, math::float4* v, int count) const override;
	void getVertexSpecularColors(int first, math::float4* v, int count) const override;
	void getVertexTangents(int first, math::float4* v, int count) const override;
	void getVertexBoneWeights(int first, math::float4* v, int count) const override;
	void getVertexBoneIndices(int first, math::float4* v, int count) const override;
	void getVertexTextureCoordinates(int first, int layer, math::float4* v, int count) const override;
	void getVertexData(VertexFormat::DataType type, int first, math::float4* v, int count) const override;
	void getIndices(int first, int* data, int count) const override;
	bool vertexTextureCoordinateScaleBiasIsIdentity() const override { return m_texCoordScaleBiasIdentity; }
	const math::float4& vertexTextureCoordinateScaleBias() const override { return m_texCoordScaleBias; }
	const math::float4& vertexPositionScaleBias() const override { return m_positionScaleBias; }
	const math::float3& boundMin() const override { return m_boundMin; }
	const math::float3& boundMax() const override { return m_boundMax; }
	float boundRadius() const override { return m_boundRadius; }

	/** Reserves the CPU storage for the stored format and counts (zero-filled). */
	virtual void allocate(const VertexFormat& format, int vertices, int indices);
	/** Frees the CPU storage. */
	virtual void deallocate();

	/**
	 * Gives the primitive new storage: clears the old state, stores the format and counts,
	 * sets the full ranges and calls allocate. Throws gr::GraphicsException for a negative
	 * vertex count or an index count outside 0..65535.
	 */
	void setFormat(const VertexFormat& format, int vertices, int indices);

	/** Centre of the axis-aligned box around all positions; (0, 0, 0) without vertices. */
	math::float3 center() const;

	/**
	 * Sets order[t] = t and keys[t] = squared distance of triangle t's centre (skinned by two
	 * bones when bones is given and the format has bone weights) to eye, for t < triangles.
	 */
	void getTriangleDistances(const math::float3& eye, const math::float4x4& world, const math::float4x4* bones,
		int boneCount, unsigned short* order, float* keys, int triangles) const;

	void sortBackToFront(const math::float3& eye, const math::float4x4& world, const math::float4x4* bones,
		int boneCount, SortBuffer& buf);
	void sortFrontToBack(const math::float3& eye, const math::float4x4& world, const math::float4x4* bones,
		int boneCount, SortBuffer& buf);
	void sortInsideOut(SortBuffer& buf);
	void sortOutsideIn(SortBuffer& buf);

	/** Rewrites the index array with triangle order[k] as the k-th triangle; temp holds indices entries. */
	void reorderTriangles(const unsigned short* order, unsigned short* temp);

private:
	math::float4 m_positionScaleBias;
	math::float4 m_texCoordScaleBias;
	math::float3 m_boundMin;
	math::float3 m_boundMax;
	float m_boundRadius;
	unsigned char* m_block;
	unsigned char* m_data[VertexFormat::DT_SIZE];
	unsigned short* m_indexData;
	unsigned char* m_usedBoneArray;
	int m_vertices;
	int m_indices;
	int m_vertexRangeBegin;
	int m_vertexRangeEnd;
	int m_indexRangeBegin;
	int m_indexRangeEnd;
	VertexFormat m_format;
	unsigned char m_usedBones;
	bool m_texCoordScaleBiasIdentity;

	void clearState();
	void sortByDistance(const math::float3& eye, const math::float4x4& world, const math::float4x4* bones,
		int boneCount, SortBuffer& buf, bool farthestFirst);
	void readPosition(int vertex, math::float4* out) const;
};

} // gr

#endif
