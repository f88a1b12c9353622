/*
 * While a GLRecorder lives, the global dispatch table gr::gGL points at functions that write each
 * call as text into the recorder and answer without a graphics driver. GLText::arg turns the
 * arguments into text by their type. Most of the functions are generated by macros from the GL
 * function list; a few are replaced by versions that hand out object names or answer queries from
 * the recorder's fields. GL functions carry no context argument, so all of them find the recorder
 * through active(), and only one may exist at a time.
 */
#include "GLRecorder.h"
#include <stdio.h>
#include <string.h>
#include <stdexcept>

std::string GLText::arg(const char*, unsigned int v)
{
	// Hex with at least four digits matches the way GL constants are written: GL_TEXTURE_2D
	// appears as 0x0DE1.
	char b[16];
	snprintf(b, sizeof b, "0x%04X", v);
	return b;
}

std::string GLText::arg(const char*, int v) { return std::to_string(v); }
std::string GLText::arg(const char*, unsigned char v) { return std::to_string(int(v)); }
std::string GLText::arg(const char*, long v) { return std::to_string(v); }

std::string GLText::arg(const char*, float v)
{
	char b[32];
	// %g drops trailing zeros, so 1.0 reads "1" and 0.5 reads "0.5".
	snprintf(b, sizeof b, "%g", double(v));
	return b;
}

// A bare pointer has no length, so the function's name decides how far to read. A function without
// "Matrix" in its name must be given at least four floats.
std::string GLText::arg(const char* fn, const float* v)
{
	if (v == nullptr)
		return "null";
	// Matrices carry 16 floats; the light, material and environment vectors we set carry 4.
	const int n = strstr(fn, "Matrix") != nullptr ? 16 : 4;
	std::string s = "[";
	for (int i = 0; i < n; ++i)
		s += (i ? "," : "") + arg(fn, v[i]);
	return s + "]";
}

// Only the first element is shown, whatever count the call has.
std::string GLText::arg(const char* fn, const unsigned int* v)
{
	return v == nullptr ? "null" : "[" + arg(fn, *v) + "]";
}

std::string GLText::arg(const char* fn, const int* v) { return v == nullptr ? "null" : "[" + arg(fn, *v) + "]"; }

// The address itself is left out, since it changes from run to run and would spoil comparisons.
std::string GLText::arg(const char*, const void* v) { return v == nullptr ? "null" : "ptr"; }

namespace
{

GLRecorder* s_active = nullptr;

// T() is also valid for void, so one macro body serves functions with and without a result.
template <class T>
T zero()
{
	return T();
}

// Every function records its call text and answers zero, unless overridden below.
#define MOPT_GL_CORE(ret, name, params, args)                                                                          \
	ret GL_APIENTRY rec_##name params                                                                                  \
	{                                                                                                                  \
		GLRecorder::active().record(GLText::name args);                                                                \
		return zero<ret>();                                                                                            \
	}
#define MOPT_GL_EXT(ret, name, params, args) MOPT_GL_CORE(ret, name, params, args)
#include <gr/ogles/GLFunctionList.h>

// Hands out the lowest free names from 1 up, as 0 is reserved in GL. With 1 and 3 live, a request
// for two gives 2 and 4; deleted names are used again.
void generate(std::set<GLuint>& live, GLsizei n, GLuint* names)
{
	for (GLsizei i = 0; i < n; ++i)
	{
		GLuint name = 1;
		while (live.count(name))
			++name;
		live.insert(name);
		names[i] = name;
	}
}

void remove(std::set<GLuint>& live, GLsizei n, const GLuint* names)
{
	// Erasing a name that is not in the set does nothing, so 0 and repeated names are harmless.
	for (GLsizei i = 0; i < n; ++i)
		live.erase(names[i]);
}

void GL_APIENTRY genTextures(GLsizei n, GLuint* names)
{
	// Recorded before the names are written, so the text shows the array's first entry as the
	// caller passed it.
	rec_glGenTextures(n, names);
	generate(GLRecorder::active().m_textures, n, names);
}

void GL_APIENTRY deleteTextures(GLsizei n, const GLuint* names)
{
	rec_glDeleteTextures(n, names);
	remove(GLRecorder::active().m_textures, n, names);
}

void GL_APIENTRY genBuffers(GLsizei n, GLuint* names)
{
	rec_glGenBuffers(n, names);
	generate(GLRecorder::active().m_buffers, n, names);
}

void GL_APIENTRY deleteBuffers(GLsizei n, const GLuint* names)
{
	rec_glDeleteBuffers(n, names);
	remove(GLRecorder::active().m_buffers, n, names);
}

void GL_APIENTRY genFramebuffers(GLsizei n, GLuint* names)
{
	rec_glGenFramebuffersOES(n, names);
	generate(GLRecorder::active().m_framebuffers, n, names);
}

void GL_APIENTRY deleteFramebuffers(GLsizei n, const GLuint* names)
{
	rec_glDeleteFramebuffersOES(n, names);
	remove(GLRecorder::active().m_framebuffers, n, names);
}

void GL_APIENTRY genRenderbuffers(GLsizei n, GLuint* names)
{
	rec_glGenRenderbuffersOES(n, names);
	generate(GLRecorder::active().m_renderbuffers, n, names);
}

void GL_APIENTRY deleteRenderbuffers(GLsizei n, const GLuint* names)
{
	rec_glDeleteRenderbuffersOES(n, names);
	remove(GLRecorder::active().m_renderbuffers, n, names);
}

void GL_APIENTRY getIntegerv(GLenum pname, GLint* data)
{
	// Only one integer is written, also for queries that have several values in GL.
	rec_glGetIntegerv(pname, data);
	*data = pname == GL_MAX_TEXTURE_SIZE ? GLRecorder::active().maxTextureSize : 0;
}

const GLubyte* GL_APIENTRY getString(GLenum name)
{
	rec_glGetString(name);
	static const char version[] = "OpenGL ES-CM 1.1 recording";
	// The extensions pointer holds only until that string is next changed. Any other name gets the
	// version text.
	const char* s = name == GL_EXTENSIONS ? GLRecorder::active().extensions.c_str() : version;
	return reinterpret_cast<const GLubyte*>(s);
}

GLenum GL_APIENTRY checkFramebufferStatus(GLenum target)
{
	rec_glCheckFramebufferStatusOES(target);
	return GLRecorder::active().framebufferStatus;
}

} // namespace

GLRecorder::GLRecorder() : m_previous(gr::gGL)
{
	// m_previous is already saved, but nothing global has changed yet. A throw here runs no
	// destructor, so the recorder in use keeps its table.
	if (s_active != nullptr)
		throw std::logic_error("only one GLRecorder at a time");
	s_active = this;
	gr::GLDispatch& t = gr::gGL;
// The whole table is filled first and the special versions are set after it; the other way round,
// the generated functions would overwrite them.
#define MOPT_GL_CORE(ret, name, params, args) t.name = &rec_##name;
#define MOPT_GL_EXT(ret, name, params, args) MOPT_GL_CORE(ret, name, params, args)
#include <gr/ogles/GLFunctionList.h>
	t.glGenTextures = &genTextures;
	t.glDeleteTextures = &deleteTextures;
	t.glGenBuffers = &genBuffers;
	t.glDeleteBuffers = &deleteBuffers;
	t.glGenFramebuffersOES = &genFramebuffers;
	t.glDeleteFramebuffersOES = &deleteFramebuffers;
	t.glGenRenderbuffersOES = &genRenderbuffers;
	t.glDeleteRenderbuffersOES = &deleteRenderbuffers;
	t.glGetIntegerv = &getIntegerv;
	t.glGetString = &getString;
	t.glCheckFramebufferStatusOES = &checkFramebufferStatus;
}

GLRecorder::~GLRecorder()
{
	gr::gGL = m_previous;
	s_active = nullptr;
}

GLRecorder& GLRecorder::active()
{
	if (s_active == nullptr)
		throw std::logic_error("no GLRecorder is active");
	return *s_active;
}

std::vector<std::string> GLRecorder::calls(std::initializer_list<const char*> functions) const
{
	std::vector<std::string> out;
	for (const std::string& c : m_calls)
		for (const char* f : functions)
			if (c.compare(0, strlen(f), f) == 0 && c[strlen(f)] == '(')
				out.push_back(c);
	return out;
}
