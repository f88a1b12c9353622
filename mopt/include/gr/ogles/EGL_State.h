#ifndef GR_OGLES_EGL_STATE_H
#define GR_OGLES_EGL_STATE_H

#include <gr/ogles/GLDispatch.h>
#include <gr/Rect.h>
#include <lang/HashTable.h>
#include <math/float4x4.h>

namespace gr
{

/**
 * Shadow of the OpenGL ES state of the program's one GL context. Every state change of the
 * graphics layer that the shadow covers goes through it: the wanted value is compared with
 * the shadow first and reaches GL only when it differs, so the shaders and primitives can
 * re-apply their whole state for every draw at the cost of a few comparisons.
 *
 * Not shadowed (always sent to GL by the callers): framebuffer and renderbuffer bindings,
 * texture parameters and environment, lights, materials, the current colour, pixel storage.
 */
class EGL_State
{
public:
	enum
	{
		TEXTURE_UNITS = 8,
		MATRIX_SLOTS = 10,
		// Per-unit key of "GL_TEXTURE_2D enabled": GL_TEXTURE_2D plus the unit index.
		TEXTURE_UNIT_KEY = GL_TEXTURE_2D
	};

	/** The process-wide shadow. */
	static EGL_State sm_current;

	/** The initial values: those OpenGL ES 1.1 starts with, apart from GL_DITHER (off here). */
	EGL_State();

	/** Puts every field back to its initial value, as a new GL context starts. */
	void reset();

	/** Replaces the capability table with an empty one: every capability then reads disabled. */
	void forgetCapabilities();

	/** Capabilities; GL_TEXTURE_2D stands for the active unit's own key. */
	void enable(GLenum cap);
	void disable(GLenum cap);
	bool isEnabled(GLenum cap);

	void activeTexture(GLenum unit);
	void bindTexture(GLuint name);
	void unbindTexture();
	void blendFunc(GLenum src, GLenum dst);
	void depthFunc(GLenum func);
	void depthMask(bool on);
	void frontFace(GLenum mode);
	void lineWidth(float width);
	void clearColor(float r, float g, float b, float a);
	void viewport(int x, int y, int width, int height);
	void scissor(int x, int y, int width, int height);

	void clientActiveTexture(GLenum unit);
	/** GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY or GL_POINT_SIZE_ARRAY_OES. */
	void clientArray(GLenum array, bool on);
	/** GL_TEXTURE_COORD_ARRAY of the selected client unit. */
	void texCoordArray(bool on);
	void bindArrayBuffer(GLuint name);
	void bindElementArrayBuffer(GLuint name);

	/** Records the matrix mode that the next matrix load is meant for; no GL call. */
	void targetMatrixMode(GLenum mode) { m_targetMatrixMode = mode; }

	/**
	 * Loads a matrix (engine order: row by row, column vectors) for the given mode, unless the
	 * slot already holds the same 64 bytes; glMatrixMode goes out only together with a load.
	 */
	void loadMatrix(GLenum mode, const math::float4x4& m);

	/** The matrix slot of a mode: 0 modelview, 1 projection, 2.. the active unit's texture matrix. */
	int matrixSlot(GLenum mode) const;

	/**
	 * Deletes a GL texture or buffer and clears every shadow slot that holds its name, since GL
	 * hands the name out again and a stale slot would skip the next bind of the new object.
	 */
	void deleteTexture(GLuint name);
	void deleteBuffer(GLuint name);

	lang::Hashtable<unsigned int, bool> m_capabilities;
	math::float4x4 m_matrices[MATRIX_SLOTS];
	Rect m_viewport;
	Rect m_scissor;
	GLenum m_clientActiveTexture;
	GLenum m_activeTexture;
	GLuint m_boundTexture[TEXTURE_UNITS];
	GLenum m_blendSrc;
	GLenum m_blendDst;
	GLenum m_depthFunc;
	GLenum m_frontFace;
	GLenum m_matrixMode;
	GLenum m_targetMatrixMode;
	bool m_vertexArray;
	bool m_normalArray;
	bool m_colorArray;
	bool m_pointSizeArray;
	bool m_texCoordArray[TEXTURE_UNITS];
	GLuint m_arrayBuffer;
	GLuint m_elementArrayBuffer;
	float m_clearColor[4];
	float m_lineWidth;
	bool m_depthMask;

private:
	unsigned int capabilityKey(GLenum cap) const;
	bool* clientArrayFlag(GLenum array);
};

} // gr

#endif
