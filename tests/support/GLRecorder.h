#ifndef TESTS_SUPPORT_GLRECORDER_H
#define TESTS_SUPPORT_GLRECORDER_H

#include <gr/ogles/GLDispatch.h>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

/**
 * The text of one GL call as the recording GL writes it: the function name and its arguments.
 * Unsigned values (enums, names, masks) print as hexadecimal, signed ones and floats as decimal,
 * matrices and parameter vectors with their floats, deleted names with the first name.
 * Each member has the GL function's own signature, so an expected call is written as
 * GLText::glViewport(0, 0, 320, 480) and converts its arguments exactly as the GL call does.
 */
struct GLText
{
	static std::string arg(const char* fn, unsigned int v);
	static std::string arg(const char* fn, int v);
	static std::string arg(const char* fn, unsigned char v);
	static std::string arg(const char* fn, float v);
	static std::string arg(const char* fn, long v);
	static std::string arg(const char* fn, const float* v);
	static std::string arg(const char* fn, const unsigned int* v);
	static std::string arg(const char* fn, const int* v);
	static std::string arg(const char* fn, const void* v);
	static std::string arg(const char* fn, float* v) { return arg(fn, static_cast<const void*>(v)); }
	static std::string arg(const char* fn, unsigned int* v) { return arg(fn, static_cast<const void*>(v)); }
	static std::string arg(const char* fn, int* v) { return arg(fn, static_cast<const void*>(v)); }

	template <class... A>
	static std::string call(const char* fn, const std::tuple<A...>& args)
	{
		std::string s = std::string(fn) + "(";
		std::apply(
			[&](const auto&... a) {
				bool first = true;
				((s += (first ? "" : ", ") + arg(fn, a), first = false), ...);
			},
			args);
		return s + ")";
	}

#define MOPT_GL_CORE(ret, name, params, args)                                                                          \
	static std::string name params { return call(#name, std::make_tuple args); }
#define MOPT_GL_EXT(ret, name, params, args) MOPT_GL_CORE(ret, name, params, args)
#include <gr/ogles/GLFunctionList.h>
};

/**
 * A GL that records every call as text instead of drawing. Constructing it puts it in
 * gr::gGL; destroying it puts the previous table back. It hands out texture, buffer,
 * framebuffer and renderbuffer names like a driver does, the lowest free name first, so a
 * deleted name comes back at the next request. Only one recorder is active at a time.
 */
class GLRecorder
{
public:
	GLRecorder();
	~GLRecorder();
	GLRecorder(const GLRecorder&) = delete;
	GLRecorder& operator=(const GLRecorder&) = delete;

	/** Every call since construction or the last clear(), in order. */
	const std::vector<std::string>& calls() const { return m_calls; }

	/** Only the calls of the given functions, in order. */
	std::vector<std::string> calls(std::initializer_list<const char*> functions) const;

	/** Forgets the calls recorded so far (names stay handed out). */
	void clear() { m_calls.clear(); }

	/** Names of each kind not deleted yet. */
	int liveTextures() const { return int(m_textures.size()); }
	int liveBuffers() const { return int(m_buffers.size()); }
	int liveFramebuffers() const { return int(m_framebuffers.size()); }
	int liveRenderbuffers() const { return int(m_renderbuffers.size()); }

	/** Answers of the queries. */
	int maxTextureSize = 2048;
	std::string extensions = "GL_OES_framebuffer_object GL_OES_compressed_ETC1_RGB8_texture";
	GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE_OES;

	void record(const std::string& call) { m_calls.push_back(call); }
	static GLRecorder& active();
	std::set<GLuint> m_textures, m_buffers, m_framebuffers, m_renderbuffers;

private:
	gr::GLDispatch m_previous;
	std::vector<std::string> m_calls;
};

#endif
