// Primitives on the recording GL: client arrays, buffer uploads, draw calls, sorting, statistics.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Primitive.h>
#include <gr/Shader.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>

using gr::Primitive;
using gr::VertexFormat;
using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_PrimitiveTest : public ::testing::Test
{
protected:
	EGL_PrimitiveTest() : context(gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent)) {}

	// The usage is passed as a plain number: with 0 the data goes into buffer objects, with 4 the
	// primitive draws from its own memory.
	lang::Ptr<Primitive> make(Primitive::PrimType type, const VertexFormat& f, int vertices, int indices, int usage)
	{
		return context->createPrimitive(type, f, vertices, indices, gr::Context::UsageFlags(usage));
	}

	// Must precede the context: members are destroyed in reverse order, and the context still
	// calls GL while it goes away.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> context;
};

// The smallest format the tests use, three floats or 12 bytes per vertex. Tests that need more
// elements add them to the returned copy.
VertexFormat positions()
{
	VertexFormat f;
	f.addPosition(VertexFormat::DF_V3_32);
	return f;
}

} // namespace

TEST_F(EGL_PrimitiveTest, DynamicPrimitiveDrawsStraightFromCpuMemory)
{
	VertexFormat f = positions();
	f.addDiffuse(VertexFormat::DF_V4_8);
	lang::Ptr<Primitive> p = make(Primitive::PRIM_TRI, f, 3, 0, 4);
	// Forgets the calls made during creation, so that the comparison below can list the complete
	// sequence of one render.
	gl.clear();
	p->render();
	// Each element has its own array, hence a stride of 12 for positions and 4 for colours rather
	// than one of 16. The arrays are switched off again after the draw, so the next primitive
	// starts without them.
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glEnableClientState(GL_VERTEX_ARRAY), GLText::glVertexPointer(3, GL_FLOAT, 12, "cpu"),
			GLText::glEnableClientState(GL_COLOR_ARRAY), GLText::glColorPointer(4, GL_UNSIGNED_BYTE, 4, "cpu"),
			GLText::glDrawArrays(GL_TRIANGLES, 0, 3), GLText::glDisableClientState(GL_VERTEX_ARRAY),
			GLText::glDisableClientState(GL_COLOR_ARRAY)}));
	EXPECT_EQ(gl.liveBuffers(), 0);
}

TEST_F(EGL_PrimitiveTest, StaticPrimitiveUploadsOnlyAtTheEndOfAWriteLock)
{
	lang::Ptr<Primitive> p = make(Primitive::PRIM_TRI, positions(), 3, 3, 0);
	// One buffer for the single vertex element and one for the indices.
	EXPECT_EQ(gl.liveBuffers(), 2);
	gl.clear();
	{
		// The lock ends with the enclosing block. A read lock promises no change, so its end must
		// not cost an upload.
		gr::ContextObject::Lock lock(p, gr::ContextObject::LOCK_READ);
	}
	EXPECT_TRUE(gl.calls({"glBufferData"}).empty());
	{
		gr::ContextObject::Lock lock(p, gr::ContextObject::LOCK_WRITE);
	}
	// The GL buffer names are visible only on the EGL class; there is one vertex buffer per
	// element type, asked for by that type.
	const gr::EGL_Primitive* e = static_cast<gr::EGL_Primitive*>(p.ptr());
	// Indices go first, then positions, each uploaded whole: 3 indices of 2 bytes are 6, 3
	// vertices of 12 bytes are 36. Each target is bound back to 0, because GL would otherwise read
	// a later client pointer as an offset into the buffer.
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e->indexBuffer()),
			GLText::glBufferData(GL_ELEMENT_ARRAY_BUFFER, 6, "cpu", GL_DYNAMIC_DRAW),
			GLText::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0),
			GLText::glBindBuffer(GL_ARRAY_BUFFER, e->vertexBuffer(VertexFormat::DT_POSITION)),
			GLText::glBufferData(GL_ARRAY_BUFFER, 36, "cpu", GL_DYNAMIC_DRAW),
			GLText::glBindBuffer(GL_ARRAY_BUFFER, 0)}));
	// A dynamic primitive never uploads.
	lang::Ptr<Primitive> d = make(Primitive::PRIM_TRI, positions(), 3, 3, 4);
	gl.clear();
	{
		gr::ContextObject::Lock lock(d, gr::ContextObject::LOCK_WRITE);
	}
	EXPECT_TRUE(gl.calls().empty());
	// Releasing the static primitive must delete both its buffers; the dynamic one never had any.
	p = nullptr;
	d = nullptr;
	EXPECT_EQ(gl.liveBuffers(), 0);
}

TEST_F(EGL_PrimitiveTest, DrawCallsAndStatistics)
{
	struct Case
	{
		Primitive::PrimType type;
		int vertices, indices, usage;
		std::string draw;
		int points, triangles;
	};
	// With buffer objects the index argument is a null offset; with usage 4 it is the address in
	// memory. The points column counts vertices, not indices: 4 vertices drawn through 12 indices
	// count as 4.
	const Case cases[] = {
		{Primitive::PRIM_TRI, 6, 0, 0, GLText::glDrawArrays(GL_TRIANGLES, 0, 6), 6, 4},
		{Primitive::PRIM_TRI, 4, 12, 0, GLText::glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, nullptr), 4, 4},
		{Primitive::PRIM_TRI, 4, 12, 4, GLText::glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, "cpu"), 4, 4},
		{Primitive::PRIM_LINE, 2, 0, 4, GLText::glDrawArrays(GL_LINES, 0, 2), 2, 0},
		{Primitive::PRIM_LINESTRIP, 5, 0, 4, GLText::glDrawArrays(GL_LINE_STRIP, 0, 5), 5, 3},
		{Primitive::PRIM_TRIFAN, 5, 0, 4, GLText::glDrawArrays(GL_TRIANGLE_FAN, 0, 5), 5, 3},
		{Primitive::PRIM_POINT, 3, 0, 4, GLText::glDrawArrays(GL_POINTS, 0, 3), 3, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.draw);
		lang::Ptr<Primitive> p = make(c.type, positions(), c.vertices, c.indices, c.usage);
		// Reset after the primitive is made and just before it renders, so the counters hold this
		// one draw.
		context->statistics.reset();
		gl.clear();
		p->render();
		EXPECT_EQ(gl.calls({"glDrawArrays", "glDrawElements"}), Calls{c.draw});
		EXPECT_EQ(context->statistics.renderedPoints, c.points);
		EXPECT_EQ(context->statistics.renderedTriangles, c.triangles);
		EXPECT_EQ(context->statistics.renderedPrimitives, 1);
	}
}

TEST_F(EGL_PrimitiveTest, ElementTypesFollowTheComponentSize)
{
	VertexFormat f = positions();
	// There is no index to pick here, as there is for texture sets: the normal's format is set
	// directly by its type.
	f.setDataFormat(VertexFormat::DT_NORMAL, VertexFormat::DF_V3_16);
	f.addDiffuse(VertexFormat::DF_V4_8);
	f.addTextureCoordinate(VertexFormat::DF_V2_8);
	f.addTextureCoordinate(VertexFormat::DF_V4_5551);
	lang::Ptr<Primitive> p = make(Primitive::PRIM_TRI, f, 3, 0, 4);
	gl.clear();
	p->render();
	// Strides are padded to four bytes: three shorts take 8 instead of 6, and two bytes take 4
	// instead of 2.
	EXPECT_EQ(gl.calls({"glVertexPointer", "glNormalPointer", "glColorPointer", "glTexCoordPointer"}),
		(Calls{GLText::glVertexPointer(3, GL_FLOAT, 12, "cpu"), GLText::glNormalPointer(GL_SHORT, 8, "cpu"),
			GLText::glColorPointer(4, GL_UNSIGNED_BYTE, 4, "cpu"), GLText::glTexCoordPointer(2, GL_BYTE, 4, "cpu"),
			GLText::glTexCoordPointer(4, 0, 4, "cpu")}));
}

TEST_F(EGL_PrimitiveTest, TextureSetsUseTheirClientUnitsAndMatricesLoadOnce)
{
	VertexFormat f = positions();
	f.addTextureCoordinate(VertexFormat::DF_V2_32);
	f.addTextureCoordinate(VertexFormat::DF_V2_32);
	lang::Ptr<Primitive> p = make(Primitive::PRIM_TRI, f, 3, 0, 4);
	p->setVertexTextureCoordinateScaleBias(math::float4(2, 0.5f, 0.25f, 0));
	gl.clear();
	p->render();
	// Redundant unit switches are left out. Unit 0 is already active when the arrays go on, so
	// only the switch to unit 1 appears; switching off starts from unit 1 and therefore has to
	// select 0 first.
	const Calls arrays = {GLText::glEnableClientState(GL_VERTEX_ARRAY),
		GLText::glEnableClientState(GL_TEXTURE_COORD_ARRAY), GLText::glClientActiveTexture(GL_TEXTURE1),
		GLText::glEnableClientState(GL_TEXTURE_COORD_ARRAY), GLText::glDisableClientState(GL_VERTEX_ARRAY),
		GLText::glClientActiveTexture(GL_TEXTURE0), GLText::glDisableClientState(GL_TEXTURE_COORD_ARRAY),
		GLText::glClientActiveTexture(GL_TEXTURE1), GLText::glDisableClientState(GL_TEXTURE_COORD_ARRAY)};
	EXPECT_EQ(gl.calls({"glClientActiveTexture", "glEnableClientState", "glDisableClientState"}), arrays);
	// A uniform scale of 2 and a shift by (0.5, 0.25), column by column, on units 0 and 1.
	const float tm[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5f, 0.25f, 0, 1};
	EXPECT_EQ(gl.calls({"glActiveTexture", "glLoadMatrixf"}),
		(Calls{GLText::glLoadMatrixf(tm), GLText::glActiveTexture(GL_TEXTURE1), GLText::glLoadMatrixf(tm)}));
	// Drawn again: the client arrays go on and off again, the matrices are already in place.
	gl.clear();
	p->render();
	EXPECT_TRUE(gl.calls({"glLoadMatrixf"}).empty());
	// Three arrays: the positions and one per texture set.
	EXPECT_EQ(gl.calls({"glEnableClientState"}).size(), 3u);
	EXPECT_EQ(gl.calls({"glDisableClientState"}).size(), 3u);
}

TEST_F(EGL_PrimitiveTest, TrianglesAreSortedOnlyWhenThereIsATriangleToSort)
{
	lang::Ptr<gr::Shader> shader = context->createShader("unlit-plain", 0);
	// The sort mode belongs to the shader; a primitive is sorted because of the shader set on it.
	shader->setSort(gr::Shader::SORT_INSIDEOUT);
	struct Case
	{
		Primitive::PrimType type;
		int vertices, indices;
		bool sorted;
	};
	// A plain triangle list with at least one whole triangle is sorted. When there are indices
	// they decide, so 9 vertices with 2 indices hold nothing to sort. A strip is left alone, as
	// its triangles depend on the order of their vertices.
	const Case cases[] = {
		{Primitive::PRIM_TRI, 9, 9, true},
		{Primitive::PRIM_TRI, 3, 0, true},
		{Primitive::PRIM_TRISTRIP, 9, 9, false},
		{Primitive::PRIM_TRI, 9, 2, false},
		{Primitive::PRIM_TRI, 9, 1, false},
		{Primitive::PRIM_TRI, 2, 0, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.type << " " << c.vertices << " " << c.indices);
		lang::Ptr<Primitive> p = make(c.type, positions(), c.vertices, c.indices, 0);
		p->setShader(shader);
		// Drops the calls of the primitive's creation, so an upload seen afterwards can only come
		// from the render.
		gl.clear();
		p->render();
		// Sorting runs under a read-write lock, whose end uploads the reordered data.
		EXPECT_EQ(!gl.calls({"glBufferData"}).empty(), c.sorted);
	}
	// Inside out: the triangle nearest the centre of the bound comes first, the farthest last.
	lang::Ptr<Primitive> p = make(Primitive::PRIM_TRI, positions(), 9, 9, 0);
	// The box around all vertices has its centre at (10.5, 0.5). The triangles' middles lie at x =
	// 20.33, 0.33 and 10.33, so about 9.83, 10.17 and 0.17 away from it: the third comes first,
	// then the first, then the second.
	const math::float4 v[9] = {{20, 0, 0, 1}, {21, 0, 0, 1}, {20, 1, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
		{10, 0, 0, 1}, {11, 0, 0, 1}, {10, 1, 0, 1}};
	p->setVertexPositions(0, v, 9);
	const int order[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
	p->setIndices(0, order, 9);
	p->setShader(shader);
	p->render();
	int sorted[9];
	// Read back from the primitive itself: sorting rewrites its indices. Triangles move as whole
	// groups of three, which keeps the winding within each.
	p->getIndices(0, sorted, 9);
	EXPECT_EQ(std::vector<int>(sorted, sorted + 9), (std::vector<int>{6, 7, 8, 0, 1, 2, 3, 4, 5}));
}
