/*
 * Exercises the CPU side of a primitive: vertex and index storage, element conversion, bone
 * packing and triangle sorting. A test first calls setFormat, which sizes the storage, then writes
 * vertices and indices, and reads them back through the getters or raw pointers. Sorting rewrites
 * the order of index triples and leaves the vertices in place, so the sort tests compare index
 * lists. Scratch memory for sorting comes from a SortBuffer that the caller passes in.
 */
#include <gr/DIPrimitive.h>
#include <gr/GraphicsException.h>
#include <gr/SortBuffer.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <vector>

using gr::VertexFormat;
using math::float3;
using math::float4;

namespace
{

// Fills in the pure virtual methods with empty bodies so that the inherited storage and sorting
// code can run. It reports a triangle list, which is why the tests read indices in threes.
class TestPrimitive : public gr::DIPrimitive
{
public:
	void setShader(gr::Shader*) override {}
	void render() override {}
	PrimType type() const override { return PRIM_TRI; }
	gr::Shader* shader() const override { return nullptr; }
};

VertexFormat positions()
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32);
	return f;
}

// Copies the whole index array out through getIndices, widened to int, so a stored 65535 shows up
// as 65535 and lists can be compared in one step.
std::vector<int> indices(const gr::DIPrimitive& p)
{
	std::vector<int> out(p.indices());
	p.getIndices(0, out.data(), p.indices());
	return out;
}

/** Three triangles whose centres lie at x = 1, 3 and 2 on the x axis. */
void makeThreeTriangles(TestPrimitive& p)
{
	p.setFormat(positions(), 9, 9);
	const float centres[3] = {1, 3, 2};
	std::vector<float4> v;
	for (float c : centres)
	{
		// The offsets cancel out in the mean of the three corners: x gives c, and y gives (-0.1 -
		// 0.1 + 0.2) / 3 = 0. Each triangle centre therefore lies on the x axis.
		v.push_back(float4(c - 0.1f, -0.1f, 0, 1));
		v.push_back(float4(c + 0.1f, -0.1f, 0, 1));
		v.push_back(float4(c, 0.2f, 0, 1));
	}
	p.setVertexPositions(0, v.data(), 9);
	// Triangles share no vertices, so the first index of a triple tells which one it is after a
	// sort: 0 is at x = 1, 3 at x = 3 and 6 at x = 2.
	const int idx[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
	p.setIndices(0, idx, 9);
}

} // namespace

TEST(DIPrimitiveTest, NewPrimitiveIsEmptyWithIdentityScaleBiases)
{
	TestPrimitive p;
	EXPECT_EQ(p.vertices(), 0);
	EXPECT_EQ(p.indices(), 0);
	EXPECT_EQ(p.vertexPositionScaleBias(), float4(1, 0, 0, 0));
	EXPECT_EQ(p.vertexTextureCoordinateScaleBias(), float4(1, 0, 0, 0));
	EXPECT_TRUE(p.vertexTextureCoordinateScaleBiasIsIdentity());
	EXPECT_EQ(p.boundRadius(), 0.0f);
	EXPECT_EQ(p.usedBones(), 0);
	EXPECT_EQ(p.usedBoneArray(), nullptr);
	EXPECT_EQ(p.center(), float3(0, 0, 0));
}

TEST(DIPrimitiveTest, IndexCountsOutsideSixteenBitsAreRefused)
{
	TestPrimitive p;
	// 65535 is the largest count that 16 bits can hold, and it must still be accepted; the calls
	// below go beyond it or below zero and must throw.
	p.setFormat(positions(), 4, 65535);
	EXPECT_EQ(p.indices(), 65535);
	EXPECT_EQ(p.indexRangeEnd(), 65535);
	EXPECT_THROW(p.setFormat(positions(), 4, 70000), gr::GraphicsException);
	EXPECT_THROW(p.setFormat(positions(), 4, -1), gr::GraphicsException);
	EXPECT_THROW(p.setFormat(positions(), -4, 3), gr::GraphicsException);
	EXPECT_EQ(p.indices(), 65535); // the old storage stays
}

TEST(DIPrimitiveTest, LayoutPitchesAndRanges)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32).addDiffuse(VertexFormat::DF_V4_8);
	f.setAlignEach(4);
	TestPrimitive p;
	p.setFormat(f, 10, 6);
	EXPECT_EQ(p.vertexFormat(), f);
	unsigned char* pos = nullptr;
	unsigned char* diffuse = nullptr;
	// Starts as a non-null dummy, so the later null check proves that asking for an absent element
	// overwrites the pointer.
	unsigned char* normal = reinterpret_cast<unsigned char*>(1);
	int pitch = 0;
	p.getVertexDataPtr(VertexFormat::DT_POSITION, &pos, &pitch);
	EXPECT_EQ(pitch, 12);
	p.getVertexDataPtr(VertexFormat::DT_DIFFUSE, &diffuse, &pitch);
	EXPECT_EQ(pitch, 4);
	// Elements are stored as separate arrays, one after the other: 10 positions of 12 bytes take
	// 120 bytes, then 10 colours of 4 bytes take 40, and the indices follow.
	EXPECT_EQ(diffuse - pos, 120);
	p.getVertexDataPtr(VertexFormat::DT_NORMAL, &normal, &pitch);
	EXPECT_EQ(normal, nullptr);
	unsigned short* idx = nullptr;
	p.getIndexDataPtr(&idx, &pitch);
	EXPECT_EQ(pitch, 2);
	EXPECT_EQ(reinterpret_cast<unsigned char*>(idx) - diffuse, 40);

	EXPECT_EQ(p.vertexRangeBegin(), 0);
	EXPECT_EQ(p.vertexRangeEnd(), 10);
	EXPECT_EQ(p.indexRangeBegin(), 0);
	EXPECT_EQ(p.indexRangeEnd(), 6);
	p.setVertexRangeBegin(2);
	p.setVertexRangeEnd(50); // past the vertices: clamped
	// A negative start is raised to 0, just as an end past the data is lowered to the count.
	p.setIndexRangeBegin(-3);
	p.setIndexRangeEnd(3);
	EXPECT_EQ(p.vertexRangeBegin(), 2);
	EXPECT_EQ(p.vertexRangeEnd(), 10);
	EXPECT_EQ(p.indexRangeBegin(), 0);
	EXPECT_EQ(p.indexRangeEnd(), 3);
}

TEST(DIPrimitiveTest, IndexArrayStaysAlignedAfterOddByteArrays)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_8);
	TestPrimitive p;
	// Three vertices with three one-byte components hold 9 bytes of data, which is no multiple of
	// 4, so tightly packed indices would start off the boundary.
	p.setFormat(f, 3, 3);
	unsigned short* idx = nullptr;
	int pitch = 0;
	p.getIndexDataPtr(&idx, &pitch);
	EXPECT_EQ(reinterpret_cast<uintptr_t>(idx) % 4, 0u);
}

TEST(DIPrimitiveTest, VertexElementsConvertOnTheWayInAndOut)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32).addDiffuse(VertexFormat::DF_V4_8);
	TestPrimitive p;
	p.setFormat(f, 3, 0);

	const float4 colour(255, 128, 0, 255);
	p.setVertexDiffuseColors(1, &colour, 1);
	unsigned char* data = nullptr;
	int pitch = 0;
	p.getVertexDataPtr(VertexFormat::DT_DIFFUSE, &data, &pitch);
	// Vertex 1 owns bytes 4 to 7 at a pitch of 4. Components are stored without scaling, so 255
	// stays 255.
	EXPECT_EQ(std::vector<unsigned char>(data + 4, data + 8), (std::vector<unsigned char>{255, 128, 0, 255}));
	float4 back[3];
	p.getVertexDiffuseColors(0, back, 3);
	EXPECT_EQ(back[0], float4(0, 0, 0, 0));
	// Reading treats the same bytes as signed: 255 comes back as -1 and 128 as -128, so an 8-bit
	// colour does not survive the round trip unchanged.
	EXPECT_EQ(back[1], float4(-1, -128, 0, -1));

	// An absent element reads as zeros and ignores writes.
	float4 normals[2] = {float4(9, 9, 9, 9), float4(9, 9, 9, 9)};
	p.setVertexNormals(0, normals, 2);
	p.getVertexNormals(0, normals, 2);
	EXPECT_EQ(normals[0], float4(0, 0, 0, 0));
	EXPECT_EQ(normals[1], float4(0, 0, 0, 0));

	// Writes and reads past the last vertex are cut off.
	const float4 pts[3] = {float4(1, 2, 3, 1), float4(4, 5, 6, 1), float4(7, 8, 9, 1)};
	p.setVertexPositions(1, pts, 3);
	// The -5 filler shows which entries the getter writes: with three vertices, the fourth entry
	// must keep it. The w of 1 passed in reads back as 0, because the format stores three
	// components.
	float4 out[4] = {float4(-5, -5, -5, -5), float4(-5, -5, -5, -5), float4(-5, -5, -5, -5), float4(-5, -5, -5, -5)};
	p.getVertexPositions(0, out, 4);
	EXPECT_EQ(out[0], float4(0, 0, 0, 0));
	EXPECT_EQ(out[1], float4(1, 2, 3, 0));
	EXPECT_EQ(out[2], float4(4, 5, 6, 0));
	EXPECT_EQ(out[3], float4(-5, -5, -5, -5));
	// A start before the first vertex writes nothing here, so vertex 0 still reads as zeros.
	p.setVertexPositions(-1, pts, 1);
	p.getVertexPositions(0, out, 1);
	EXPECT_EQ(out[0], float4(0, 0, 0, 0));

	// Texture layers map onto DT_TEX0 + layer.
	VertexFormat t;
	t.addTextureCoordinate(VertexFormat::DF_V2_32).addTextureCoordinate(VertexFormat::DF_V2_16F);
	TestPrimitive q;
	q.setFormat(t, 1, 0);
	// 0.5 and 0.25 are exact in half precision, so the result can be compared for equality. The
	// two 9s have no place in a two-component format and read back as 0.
	const float4 uv(0.5f, 0.25f, 9, 9);
	q.setVertexTextureCoordinates(0, 1, &uv, 1);
	float4 r(7, 7, 7, 7);
	q.getVertexTextureCoordinates(0, 1, &r, 1);
	EXPECT_EQ(r, float4(0.5f, 0.25f, 0, 0));
	q.getVertexTextureCoordinates(0, 0, &r, 1);
	EXPECT_EQ(r, float4(0, 0, 0, 0));
}

TEST(DIPrimitiveTest, IndexDataWidths)
{
	TestPrimitive p;
	p.setFormat(positions(), 3, 4);
	const unsigned char bytes[2] = {7, 200};
	p.setIndexData(0, bytes, 1, 2);
	// Wider values keep their low 16 bits, so 0x12345 becomes 0x2345.
	const uint32_t wide[2] = {0x12345u, 3};
	p.setIndexData(2, wide, 4, 2);
	EXPECT_EQ(indices(p), (std::vector<int>{7, 200, 0x2345, 3}));

	const unsigned short shorts[1] = {65535};
	p.setIndexData(3, shorts, 2, 1);
	EXPECT_EQ(indices(p)[3], 65535);

	// A width of 3 bytes is not supported: the call changes nothing and index 0 keeps its 7.
	const unsigned char three[3] = {1, 1, 1};
	p.setIndexData(0, three, 3, 1);
	EXPECT_EQ(indices(p)[0], 7);

	// 70000 wraps to 70000 - 65536 = 4464; the 6 falls past the fourth index and is dropped.
	const int ints[3] = {70000, 5, 6};
	p.setIndices(2, ints, 3); // only two fit
	EXPECT_EQ(indices(p), (std::vector<int>{7, 200, 4464, 5}));
}

TEST(DIPrimitiveTest, TextureCoordinateScaleBiasIdentityFlag)
{
	TestPrimitive p;
	// The scale is still 1 here, so it is the non-zero bias that must clear the identity flag.
	p.setVertexTextureCoordinateScaleBias(float4(1, 1, 0, 0));
	EXPECT_FALSE(p.vertexTextureCoordinateScaleBiasIsIdentity());
	EXPECT_EQ(p.vertexTextureCoordinateScaleBias(), float4(1, 1, 0, 0));
	p.setVertexTextureCoordinateScaleBias(float4(1, 0, 0, 0));
	EXPECT_TRUE(p.vertexTextureCoordinateScaleBiasIsIdentity());
	p.setVertexPositionScaleBias(float4(2, 3, 4, 5));
	EXPECT_EQ(p.vertexPositionScaleBias(), float4(2, 3, 4, 5));
	// The radius is stored as given, not derived from the box, whose half diagonal would be about
	// 3.74.
	p.setBound(float3(-1, -2, -3), float3(1, 2, 3), 4);
	EXPECT_EQ(p.boundMin(), float3(-1, -2, -3));
	EXPECT_EQ(p.boundMax(), float3(1, 2, 3));
	EXPECT_EQ(p.boundRadius(), 4.0f);
}

TEST(DIPrimitiveTest, PackBonesMakesUsedBonesDense)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32);
	f.setDataFormat(VertexFormat::DT_BONEWEIGHTS, VertexFormat::DF_V4_32);
	f.setDataFormat(VertexFormat::DT_BONEINDICES, VertexFormat::DF_V4_8);
	TestPrimitive p;
	p.setFormat(f, 2, 0);
	const float4 weights[2] = {float4(0.5f, 0.5f, 0, 0), float4(1, 0, 0, 0)};
	// Bone 9 has weight 0; 200 reads back as -56 from the signed bytes: not a bone.
	const float4 bones[2] = {float4(7, 3, 9, 200), float4(3, 9, 0, 0)};
	p.setVertexBoneWeights(0, weights, 2);
	p.setVertexBoneIndices(0, bones, 2);
	// Bones with a non-zero weight are collected in ascending order, giving {3, 7}, and vertices
	// are rewritten to positions in that list: 7 becomes 1 and 3 becomes 0. Slots without weight
	// end up as 0.
	p.packBones();
	ASSERT_EQ(p.usedBones(), 2);
	EXPECT_EQ(p.usedBoneArray()[0], 3);
	EXPECT_EQ(p.usedBoneArray()[1], 7);
	float4 out[2];
	p.getVertexBoneIndices(0, out, 2);
	EXPECT_EQ(out[0], float4(1, 0, 0, 0));
	EXPECT_EQ(out[1], float4(0, 0, 0, 0));

	TestPrimitive noBones;
	noBones.setFormat(positions(), 2, 0);
	const unsigned char list[2] = {4, 5};
	// With no bone elements in the format, packBones has nothing to collect and must keep a list
	// that was set by hand.
	noBones.setUsedBones(list, 2);
	noBones.packBones();
	EXPECT_EQ(noBones.usedBones(), 2);
	noBones.setUsedBones(nullptr, 0);
	EXPECT_EQ(noBones.usedBoneArray(), nullptr);
}

TEST(DIPrimitiveTest, CenterOfBoundingBox)
{
	TestPrimitive p;
	p.setFormat(positions(), 2, 0);
	const float4 v[2] = {float4(0, 0, 0, 1), float4(2, 4, -6, 1)};
	p.setVertexPositions(0, v, 2);
	EXPECT_EQ(p.center(), float3(1, 2, -3));
}

TEST(DIPrimitiveTest, DepthSortsOrderTrianglesByDistance)
{
	gr::SortBuffer buf;
	TestPrimitive p;
	makeThreeTriangles(p);
	// Distances from the origin are 1, 3 and 2, so the farthest triangle (3, 4, 5) comes first.
	// The null pointer and 0 mean that no bones move the vertices.
	p.sortBackToFront(float3(0, 0, 0), math::float4x4(1.f), nullptr, 0, buf);
	EXPECT_EQ(indices(p), (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
	p.sortFrontToBack(float3(0, 0, 0), math::float4x4(1.f), nullptr, 0, buf);
	EXPECT_EQ(indices(p), (std::vector<int>{0, 1, 2, 6, 7, 8, 3, 4, 5}));

	// The world transform moves the triangles before measuring: mirrored about x = 2.
	math::float4x4 mirror(1.f);
	mirror.m[0][0] = -1;
	// The world matrix takes its x translation from m[0][3], so x becomes 4 - x: 1 and 3 swap
	// places while 2 stays.
	mirror.m[0][3] = 4;
	p.sortFrontToBack(float3(0, 0, 0), mirror, nullptr, 0, buf);
	EXPECT_EQ(indices(p), (std::vector<int>{3, 4, 5, 6, 7, 8, 0, 1, 2}));
}

TEST(DIPrimitiveTest, CentreSortsUseTheBoundingBoxCentre)
{
	gr::SortBuffer buf;
	TestPrimitive p;
	makeThreeTriangles(p); // box centre x = 2: the middle triangle is nearest
	p.sortInsideOut(buf);
	EXPECT_EQ(indices(p)[0], 6);
	p.sortOutsideIn(buf);
	// The two outer triangles are about equally far from the centre, so their mutual order is left
	// open and just the place of the middle one is checked.
	const std::vector<int> out = indices(p);
	EXPECT_EQ(std::vector<int>(out.begin() + 6, out.end()), (std::vector<int>{6, 7, 8}));
}

TEST(DIPrimitiveTest, TriangleDistancesWithBonesAndBadIndices)
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32);
	f.setDataFormat(VertexFormat::DT_BONEWEIGHTS, VertexFormat::DF_V4_32);
	f.setDataFormat(VertexFormat::DT_BONEINDICES, VertexFormat::DF_V4_32);
	TestPrimitive p;
	p.setFormat(f, 3, 6);
	const float4 v[3] = {float4(0, 0, 0, 1), float4(0, 0, 0, 1), float4(0, 0, 0, 1)};
	p.setVertexPositions(0, v, 3);
	// The first weight of vertex 2 is 0.5 and the others are 0, yet the expected centre counts the
	// remaining half towards bone 1 in its second slot: 0.5 * 0 + 0.5 * 3 = 1.5, and (3 + 3 + 1.5)
	// / 3 = 2.5.
	const float4 w[3] = {float4(1, 0, 0, 0), float4(1, 0, 0, 0), float4(0.5f, 0, 0, 0)};
	p.setVertexBoneWeights(0, w, 3);
	// Vertex 2 names bone 5, which is outside the two matrices: it stays where it is.
	const float4 b[3] = {float4(1, 0, 0, 0), float4(1, 0, 0, 0), float4(5, 1, 0, 0)};
	p.setVertexBoneIndices(0, b, 3);
	const int idx[6] = {0, 1, 2, 0, 1, 999};
	p.setIndices(0, idx, 6);

	math::float4x4 bones[2] = {math::float4x4(1.f), math::float4x4(1.f)};
	bones[1].m[3][0] = 3; // translation read from elements 12..14

	unsigned short order[2];
	float keys[2];
	// Fills order with triangle numbers and keys with the matching squared distances, which rank
	// triangles as plain distances would.
	p.getTriangleDistances(float3(0, 0, 0), math::float4x4(1.f), bones, 2, order, keys, 2);
	EXPECT_EQ(order[0], 0);
	EXPECT_EQ(order[1], 1);
	// Triangle 0: vertices 0 and 1 at x = 3, vertex 2 half at 0 and half at 3: centre x = 2.5.
	EXPECT_FLOAT_EQ(keys[0], 2.5f * 2.5f);
	// Triangle 1 names vertex 999, which reads as the origin: centre x = 2.
	EXPECT_FLOAT_EQ(keys[1], 2.0f * 2.0f);
}

TEST(DIPrimitiveTest, PrimitiveWithoutIndicesIsLeftAlone)
{
	gr::SortBuffer buf;
	TestPrimitive p;
	p.setFormat(positions(), 3, 0);
	p.sortBackToFront(float3(0, 0, 0), math::float4x4(1.f), nullptr, 0, buf);
	p.sortInsideOut(buf);
	EXPECT_EQ(p.indices(), 0);
	// Even reset(0, 0) would allocate, so a capacity of 0 shows that the sorts return before
	// touching the buffer.
	EXPECT_EQ(buf.capacity(), 0);
}

TEST(DIPrimitiveTest, ReorderTrianglesSkipsBadTriangleNumbers)
{
	TestPrimitive p;
	p.setFormat(positions(), 6, 7);
	const int idx[7] = {0, 1, 2, 3, 4, 5, 9};
	p.setIndices(0, idx, 7);
	// Slot 0 receives triangle 1. Triangle 40 does not exist, so slot 1 keeps its own 3, 4, 5; the
	// seventh index belongs to no full triangle and stays put.
	const unsigned short order[2] = {1, 40};
	unsigned short temp[7];
	p.reorderTriangles(order, temp);
	EXPECT_EQ(indices(p), (std::vector<int>{3, 4, 5, 3, 4, 5, 9}));
}
