#ifndef GR_OGLES_EGL_PRIMITIVE_H
#define GR_OGLES_EGL_PRIMITIVE_H

#include <gr/DIPrimitive.h>
#include <gr/Shader.h>
#include <gr/ogles/GLDispatch.h>
#include <lang/Ptr.h>

namespace gr
{

class EGL_Context;

/**
 * An OpenGL ES primitive: vertices and indices live in CPU memory (DIPrimitive); a static
 * primitive mirrors them in buffer objects, uploaded whole when a write lock ends, while a
 * dynamic one (usage 4) hands GL its CPU arrays at every draw. render() sorts triangles first
 * when the shader asks for an order, then sets up the client arrays, draws and counts.
 */
class EGL_Primitive : public DIPrimitive
{
public:
	EGL_Primitive(
		EGL_Context* context, PrimType type, const VertexFormat& format, int vertices, int indices, int usage);
	~EGL_Primitive() override;

	void lock(LockType type) override;
	void unlock() override;
	void setShader(Shader* shader) override;
	void render() override;
	PrimType type() const override { return m_primType; }
	Shader* shader() const override { return m_shader; }
	void allocate(const VertexFormat& format, int vertices, int indices) override;
	void deallocate() override;

	bool isDynamic() const { return m_usage == USAGE_DYNAMIC; }
	GLuint indexBuffer() const { return m_indexBuffer; }
	GLuint vertexBuffer(VertexFormat::DataType type) const { return m_vertexBuffers[type]; }

private:
	enum
	{
		USAGE_DYNAMIC = 4
	};

	/** A vertex element that reaches GL: its kind, component count and GL component type. */
	struct Element
	{
		VertexFormat::DataType type;
		GLint components;
		GLenum glType;
	};

	EGL_Context* m_context;
	lang::Ptr<Shader> m_shader;
	GLuint m_indexBuffer;
	GLuint m_vertexBuffers[16];
	PrimType m_primType;
	int m_lockType;
	int m_usage;
	/** The elements of the format, found once at allocation instead of at every draw. */
	Element m_elements[VertexFormat::DT_SIZE];
	int m_elementCount;

	void deleteBuffers();
	void sortTriangles();
};

/** Switches on the client array of a vertex element (texture sets select their client unit first). */
bool enableClientState(VertexFormat::DataType type);
/** Switches it off again. */
void disableClientState(VertexFormat::DataType type);

} // gr

#endif
