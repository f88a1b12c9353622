/*
 * Sets the contract for drawable geometry: callers fill vertex attributes and 16-bit indices,
 * choose ranges and a shader, then call render. Everything is pure virtual except a few hooks that
 * do nothing by default, so a device class overrides only the hooks it supports. DIPrimitive
 * supplies the system-memory storage, ranges and bound, and leaves setShader, render, type and
 * shader to the device class. A context hands primitives out through createPrimitive, or through
 * getDynamicPrimitive, whose pooled objects are reused from call to call.
 */
#ifndef GR_PRIMITIVE_H
#define GR_PRIMITIVE_H

#include <gr/ContextObject.h>
#include <gr/VertexFormat.h>
#include <math/float3.h>
#include <math/float4.h>

namespace gr
{

class Shader;

/** Vertices and 16-bit indices drawn as one kind of geometry with a shader. */
class Primitive : public ContextObject
{
public:
	/** How vertices are assembled. */
	enum PrimType : int
	{
		PRIM_POINT = 0,
		PRIM_LINE = 1,
		PRIM_LINESTRIP = 2,
		// Separate triangles: 6 indices give 2 of them, while a strip or fan of 6 gives 4, because
		// each index after the second adds one.
		PRIM_TRI = 3,
		PRIM_TRISTRIP = 4,
		PRIM_TRIFAN = 5
	};

	Primitive() : ContextObject(CLASSID_PRIMITIVE) {}

	virtual void setShader(Shader* shader) = 0;
	/** Base does nothing. */
	virtual void setPerspectiveCorrection(int);
	/** Base does nothing. */
	virtual void setOpacity(int);
	// The typed setters take float4 values whatever layout the VertexFormat gives the stored
	// attribute. Writing starts at vertex first, so first 4 with count 3 covers vertices 4, 5 and
	// 6.
	virtual void setVertexPositions(int first, const math::float4* v, int count) = 0;
	virtual void setVertexPositionScaleBias(const math::float4& scaleBias) = 0;
	virtual void setVertexTransformedPositions(int first, const math::float4* v, int count) = 0;
	virtual void setVertexNormals(int first, const math::float4* v, int count) = 0;
	virtual void setVertexDiffuseColors(int first, const math::float4* v, int count) = 0;
	virtual void setVertexSpecularColors(int first, const math::float4* v, int count) = 0;
	virtual void setVertexTangents(int first, const math::float4* v, int count) = 0;
	virtual void setVertexBoneWeights(int first, const math::float4* v, int count) = 0;
	virtual void setVertexBoneIndices(int first, const math::float4* v, int count) = 0;
	virtual void setVertexTextureCoordinates(int first, int layer, const math::float4* v, int count) = 0;
	virtual void setVertexTextureCoordinateScaleBias(const math::float4& scaleBias) = 0;
	// The data pointer is untyped and no byte size is passed, so format and count must describe
	// the source exactly.
	virtual void setVertexData(
		VertexFormat::DataType type, int first, const void* data, VertexFormat::DataFormat format, int count) = 0;
	// bytesPerIndex describes the source elements only; the stored indices are 16-bit, as
	// getIndexDataPtr shows.
	virtual void setIndexData(int first, const void* data, int bytesPerIndex, int count) = 0;
	virtual void setIndices(int first, const int* data, int count) = 0;
	virtual void packBones() = 0;
	virtual void setUsedBones(const unsigned char* bones, int count) = 0;
	virtual void render() = 0;
	/** Base does nothing. */
	virtual void setWireframeColor(int);
	// Hands out the address and pitch through the two pointers; step from vertex to vertex by the
	// pitch. Hold a ContextObject::Lock while writing this way, since unlock is where a device
	// mirror uploads changed contents.
	virtual void getVertexDataPtr(VertexFormat::DataType type, unsigned char** data, int* pitch) = 0;
	virtual void getIndexDataPtr(unsigned short** data, int* pitch) = 0;
	virtual void setVertexRangeBegin(int i) = 0;
	virtual void setVertexRangeEnd(int i) = 0;
	virtual void setIndexRangeBegin(int i) = 0;
	virtual void setIndexRangeEnd(int i) = 0;
	virtual void setBound(const math::float3& boundMin, const math::float3& boundMax, float radius) = 0;
	virtual int vertexRangeBegin() const = 0;
	virtual int vertexRangeEnd() const = 0;
	virtual int indexRangeBegin() const = 0;
	virtual int indexRangeEnd() const = 0;
	virtual const unsigned char* usedBoneArray() const = 0;
	virtual PrimType type() const = 0;
	virtual int usedBones() const = 0;
	virtual Shader* shader() const = 0;
	virtual int vertices() const = 0;
	virtual int indices() const = 0;
	virtual const VertexFormat& vertexFormat() const = 0;
	virtual void getVertexPositions(int first, math::float4* v, int count) const = 0;
	virtual void getVertexNormals(int first, math::float4* v, int count) const = 0;
	virtual void getVertexDiffuseColors(int first, math::float4* v, int count) const = 0;
	virtual void getVertexSpecularColors(int first, math::float4* v, int count) const = 0;
	virtual void getVertexTangents(int first, math::float4* v, int count) const = 0;
	virtual void getVertexBoneWeights(int first, math::float4* v, int count) const = 0;
	virtual void getVertexBoneIndices(int first, math::float4* v, int count) const = 0;
	virtual void getVertexTextureCoordinates(int first, int layer, math::float4* v, int count) const = 0;
	virtual void getVertexData(VertexFormat::DataType type, int first, math::float4* v, int count) const = 0;
	virtual void getIndices(int first, int* data, int count) const = 0;
	virtual bool vertexTextureCoordinateScaleBiasIsIdentity() const = 0;
	virtual const math::float4& vertexTextureCoordinateScaleBias() const = 0;
	virtual const math::float4& vertexPositionScaleBias() const = 0;
	virtual const math::float3& boundMin() const = 0;
	virtual const math::float3& boundMax() const = 0;
	virtual float boundRadius() const = 0;
};

} // gr

#endif
