/*
 * Draws the vertex and index data held by DIPrimitive through OpenGL ES's fixed-function vertex
 * arrays. A static primitive owns one buffer object per vertex element and one for its indices,
 * refilled from memory when a write lock ends; a dynamic one owns none and passes memory addresses
 * at each draw. allocate() lists the format's elements in m_elements, which render() walks to
 * point the arrays at their data and to switch them off afterwards. Bindings and array switches go
 * through the shared EGL_State::sm_current.
 */
#include <gr/ogles/EGL_Primitive.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <stdint.h>
#include <string.h>

namespace gr
{

namespace
{

EGL_State& state() { return EGL_State::sm_current; }

// Indexed by PrimType, so the order must follow that enum from PRIM_POINT to PRIM_TRIFAN.
const GLenum GL_MODES[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

bool isTexCoordSet(int type) { return type >= VertexFormat::DT_TEX0 && type <= VertexFormat::DT_TEX3; }

// The GL component type of an element: by the byte size of one component.
GLenum componentType(VertexFormat::DataType type, VertexFormat::DataFormat format)
{
	const int dim = VertexFormat::getDataDim(format);
	// Three components in 12 bytes give 4, hence GL_FLOAT; four in 4 bytes give 1, which is
	// unsigned for diffuse colours only. A format without components gives 0 rather than a
	// division by zero.
	switch (dim > 0 ? VertexFormat::getDataSize(format) / dim : 0)
	{
	case 4: return GL_FLOAT;
	case 2: return GL_SHORT;
	case 1: return type == VertexFormat::DT_DIFFUSE ? GL_UNSIGNED_BYTE : GL_BYTE;
	default: return 0;
	}
}

} // namespace

bool enableClientState(VertexFormat::DataType type)
{
	switch (type)
	{
	case VertexFormat::DT_POSITION: state().clientArray(GL_VERTEX_ARRAY, true); break;
	case VertexFormat::DT_NORMAL: state().clientArray(GL_NORMAL_ARRAY, true); break;
	case VertexFormat::DT_DIFFUSE: state().clientArray(GL_COLOR_ARRAY, true); break;
	default:
		if (isTexCoordSet(type))
		{
			// The texture coordinate array is switched per client texture unit, so the unit has to
			// be selected first.
			state().clientActiveTexture(GL_TEXTURE0 + (type - VertexFormat::DT_TEX0));
			state().texCoordArray(true);
		}
		break;
	}
	return true;
}

void disableClientState(VertexFormat::DataType type)
{
	switch (type)
	{
	case VertexFormat::DT_POSITION: state().clientArray(GL_VERTEX_ARRAY, false); break;
	case VertexFormat::DT_NORMAL: state().clientArray(GL_NORMAL_ARRAY, false); break;
	case VertexFormat::DT_DIFFUSE: state().clientArray(GL_COLOR_ARRAY, false); break;
	default:
		if (isTexCoordSet(type))
		{
			state().clientActiveTexture(GL_TEXTURE0 + (type - VertexFormat::DT_TEX0));
			state().texCoordArray(false);
		}
		break;
	}
}

EGL_Primitive::EGL_Primitive(
	EGL_Context* context, PrimType type, const VertexFormat& format, int vertices, int indices, int usage) :
	m_context(context), m_indexBuffer(0), m_primType(type), m_lockType(0), m_usage(usage), m_elementCount(0)
{
	// deleteBuffers() takes a nonzero name for a live buffer, so the names must be cleared before
	// anything can allocate or free.
	memset(m_vertexBuffers, 0, sizeof(m_vertexBuffers));
	VertexFormat f = format;
	// Aligns each element to 4 bytes, on a copy so that the caller's format stays unchanged.
	f.setAlignEach(4);
	setFormat(f, vertices, indices);
}

EGL_Primitive::~EGL_Primitive()
{
	deleteBuffers();
	DIPrimitive::deallocate();
}

void EGL_Primitive::allocate(const VertexFormat& format, int vertices, int indices)
{
	DIPrimitive::allocate(format, vertices, indices);
	m_elementCount = 0;
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
	{
		const VertexFormat::DataType type = VertexFormat::DataType(t);
		const VertexFormat::DataFormat f = format.getDataFormat(type);
		// The component count and GL type are worked out once here, so that render() need not
		// derive them at each draw.
		if (f != VertexFormat::DF_NONE)
			m_elements[m_elementCount++] = Element{type, VertexFormat::getDataDim(f), componentType(type, f)};
	}
	if (isDynamic())
		return;
	// Only names are generated here. Their storage comes from glBufferData in unlock(), so a
	// static primitive needs a write lock before its first draw.
	if (indices > 0)
		gGL.glGenBuffers(1, &m_indexBuffer);
	for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
		if (format.getDataFormat(VertexFormat::DataType(t)) != VertexFormat::DF_NONE)
			gGL.glGenBuffers(1, &m_vertexBuffers[t]);
}

void EGL_Primitive::deallocate()
{
	DIPrimitive::deallocate();
	deleteBuffers();
}

void EGL_Primitive::deleteBuffers()
{
	if (isDynamic())
		return;
	if (m_indexBuffer != 0)
	{
		state().deleteBuffer(m_indexBuffer);
		// With the name cleared, a second call does nothing, as when the destructor runs after
		// deallocate().
		m_indexBuffer = 0;
	}
	for (GLuint& name : m_vertexBuffers)
	{
		if (name != 0)
		{
			state().deleteBuffer(name);
			name = 0;
		}
	}
}

void EGL_Primitive::lock(LockType type) { m_lockType = type; }

void EGL_Primitive::unlock()
{
	// Each array is uploaded whole, however little was written under the lock. Dynamic primitives
	// skip this because render() reads their memory directly.
	if (!isDynamic() && (m_lockType & LOCK_WRITE) != 0)
	{
		// Bit 4 would mean "vertices only"; no LockType carries it, but the test keeps that door open.
		if ((m_lockType & 4) == 0 && m_indexBuffer != 0)
		{
			unsigned short* data;
			int pitch;
			getIndexDataPtr(&data, &pitch);
			state().bindElementArrayBuffer(m_indexBuffer);
			gGL.glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(pitch) * indices(), data, GL_DYNAMIC_DRAW);
			state().bindElementArrayBuffer(0);
		}
		const VertexFormat& format = vertexFormat();
		for (int t = 0; t < VertexFormat::DT_SIZE; ++t)
		{
			const VertexFormat::DataType type = VertexFormat::DataType(t);
			if (format.getDataFormat(type) == VertexFormat::DF_NONE)
				continue;
			unsigned char* data;
			int pitch;
			getVertexDataPtr(type, &data, &pitch);
			state().bindArrayBuffer(m_vertexBuffers[t]);
			gGL.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pitch) * vertices(), data, GL_DYNAMIC_DRAW);
			state().bindArrayBuffer(0);
		}
	}
	m_lockType = 0;
}

void EGL_Primitive::setShader(Shader* shader) { m_shader = shader; }

void EGL_Primitive::sortTriangles()
{
	// Without indices the vertices themselves form the triangles. Fewer than three leave nothing
	// to sort.
	const int n = indices() > 0 ? indices() : vertices();
	if (n / 3 < 1)
		return;
	// Sorting rewrites the data in memory; the end of this write lock is what carries the new
	// order into a static primitive's buffers before render() draws them.
	Lock lock(this, LOCK_READWRITE);
	EGL_Context* c = m_context;
	const math::float3 eye(c->cameraPosition.x, c->cameraPosition.y, c->cameraPosition.z);
	const math::float4x4* bones = c->boneMatrices.empty() ? nullptr : c->boneMatrices.data();
	const int boneCount = int(c->boneMatrices.size());
	switch (m_shader->sort())
	{
	case Shader::SORT_BACKTOFRONT: sortBackToFront(eye, c->worldMatrix(), bones, boneCount, c->sortBuffer); break;
	case Shader::SORT_FRONTTOBACK: sortFrontToBack(eye, c->worldMatrix(), bones, boneCount, c->sortBuffer); break;
	case Shader::SORT_INSIDEOUT: sortInsideOut(c->sortBuffer); break;
	case Shader::SORT_OUTSIDEIN: sortOutsideIn(c->sortBuffer); break;
	default: break;
	}
}

void EGL_Primitive::render()
{
	if (m_shader && m_shader->sort() != Shader::SORT_NONE && m_primType == PRIM_TRI)
		sortTriangles();

	const bool dynamic = isDynamic();
	// While an array buffer is bound, GL reads the pointers as offsets into it, so memory
	// addresses need binding 0.
	if (dynamic)
		state().bindArrayBuffer(0);

	for (int e = 0; e < m_elementCount; ++e)
	{
		const Element& element = m_elements[e];
		const VertexFormat::DataType type = element.type;
		enableClientState(type);
		unsigned char* data;
		int pitch;
		DIPrimitive::getVertexDataPtr(type, &data, &pitch);
		const void* address = data;
		if (!dynamic)
		{
			state().bindArrayBuffer(m_vertexBuffers[type]);
			// Each element has a buffer of its own, so its data starts at offset 0; only the pitch
			// from above is still used.
			address = nullptr;
		}
		if (type == VertexFormat::DT_POSITION)
			gGL.glVertexPointer(element.components, element.glType, pitch, address);
		else if (type == VertexFormat::DT_NORMAL)
			gGL.glNormalPointer(element.glType, pitch, address);
		else if (type == VertexFormat::DT_DIFFUSE)
			gGL.glColorPointer(element.components, element.glType, pitch, address);
		else if (isTexCoordSet(type))
			gGL.glTexCoordPointer(element.components, element.glType, pitch, address);
	}

	// Texture matrices: a uniform scale and a shift of the coordinates where the primitive has one.
	math::float4x4 tm(1.0f);
	if (!vertexTextureCoordinateScaleBiasIsIdentity())
	{
		// x scales both coordinates, y shifts u and z shifts v: with x 2 and y 0.5, a u of 0.25
		// becomes 1.
		const math::float4& sb = vertexTextureCoordinateScaleBias();
		tm.m[0][0] = sb.x;
		tm.m[0][3] = sb.y;
		tm.m[1][1] = sb.x;
		tm.m[1][3] = sb.z;
	}
	// The identity is loaded too, or a primitive without a scale would inherit the matrix of the
	// one drawn before it.
	for (int e = 0; e < m_elementCount; ++e)
	{
		if (!isTexCoordSet(m_elements[e].type))
			continue;
		state().activeTexture(GL_TEXTURE0 + (m_elements[e].type - VertexFormat::DT_TEX0));
		state().loadMatrix(GL_TEXTURE, tm);
	}

	// A type outside the table is drawn as a triangle list.
	const GLenum mode = GL_MODES[m_primType >= PRIM_POINT && m_primType <= PRIM_TRIFAN ? m_primType : PRIM_TRI];
	Context::Statistics& stats = m_context->statistics;
	if (indices() == 0)
	{
		state().bindElementArrayBuffer(0);
		const int count = vertexRangeEnd() - vertexRangeBegin();
		gGL.glDrawArrays(mode, vertexRangeBegin(), count);
		stats.renderedPoints += count;
		stats.renderedTriangles += count - 2;
	}
	else
	{
		// From a buffer object the "pointer" is a byte offset into it: computed as an integer,
		// since offsetting a null pointer is undefined.
		uintptr_t base = 0;
		if (dynamic)
		{
			unsigned short* data;
			int pitch;
			getIndexDataPtr(&data, &pitch);
			base = reinterpret_cast<uintptr_t>(data);
		}
		state().bindElementArrayBuffer(dynamic ? 0 : m_indexBuffer);
		// Indices take two bytes each: a range beginning at 6 starts 12 bytes past base, which is
		// the memory address for a dynamic primitive and 0 for a buffer object.
		gGL.glDrawElements(mode, indexRangeEnd() - indexRangeBegin(), GL_UNSIGNED_SHORT,
			reinterpret_cast<const void*>(base + 2 * uintptr_t(indexRangeBegin())));
		stats.renderedPoints += vertexRangeEnd() - vertexRangeBegin();
		stats.renderedTriangles += (indexRangeEnd() - indexRangeBegin()) / 3;
	}
	stats.renderedPrimitives += 1;

	// An array left enabled would still be read by the next primitive, even if its format lacks
	// that element.
	for (int e = 0; e < m_elementCount; ++e)
		disableClientState(m_elements[e].type);
}

} // gr
