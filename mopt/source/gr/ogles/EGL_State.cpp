/*
 * Shadows the GL fixed-function state so that a setter calls GL only when the value differs from
 * the one last recorded. Each setter compares, stores and then sends, which holds only as long as
 * GL changes to these values go through this object. The texture binding, the GL_TEXTURE_2D switch
 * and the texture matrix belong to the active unit, so activeTexture has to come before them,
 * while texture coordinate arrays follow clientActiveTexture instead. Deleting a texture or buffer
 * also clears its recorded bindings.
 */
#include <gr/ogles/EGL_State.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <string.h>

namespace gr
{

// The one shadow that the drawing code shares. Constructing it only writes fields and calls no GL
// function, so it needs no loaded dispatch table.
EGL_State EGL_State::sm_current;

namespace
{

// The capabilities known at start, all off except multisampling (GL's own initial values,
// apart from dithering, which the shadow takes as off although GL starts with it on).
const unsigned int INITIAL_CAPABILITIES[] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY,
	GL_POINT_SIZE_ARRAY_OES, GL_NORMALIZE, GL_RESCALE_NORMAL, GL_CLIP_PLANE0, GL_CLIP_PLANE1, GL_CLIP_PLANE2,
	GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5, GL_FOG, GL_LIGHTING, GL_COLOR_MATERIAL, GL_LIGHT0, GL_POINT_SMOOTH,
	GL_POINT_SPRITE_OES, GL_LINE_SMOOTH, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL, GL_MULTISAMPLE,
	GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SAMPLE_ALPHA_TO_ONE, GL_SAMPLE_COVERAGE, GL_SAMPLE_COVERAGE_INVERT, 0x0DE1, 0x0DE2,
	0x0DE3, 0x0DE4, 0x0DE5, 0x0DE6, 0x0DE7, 0x0DE8, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST, GL_DEPTH_TEST,
	GL_BLEND, GL_DITHER, GL_COLOR_LOGIC_OP};

const Rect UNSET_BOX(-10000, -10000, 10000, 10000);

GLenum checkedUnit(GLenum unit)
{
	// Units index m_boundTexture and m_texCoordArray, so a bad one is stopped here, before either
	// the shadow or GL changes.
	if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + EGL_State::TEXTURE_UNITS)
		lang::throwError(GraphicsException(lang::Format("Texture unit {0,x} out of range", double(unit))));
	return unit;
}

// Row-by-row engine storage to GL's column-by-column order.
void loadTransposed(const math::float4x4& m)
{
	float t[16];
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			t[c * 4 + r] = m.m[r][c];
	// GL keeps the x translation in t[12], which the loop fills from m.m[0][3] (r = 0, c = 3). The
	// load goes to whichever matrix mode GL has current, so loadMatrix switches the mode first.
	gGL.glLoadMatrixf(t);
}

} // namespace

EGL_State::EGL_State() { reset(); }

// Rewrites the shadow alone and sends nothing to GL, so it fits a GL context that is itself in its
// starting state. Calling it in the middle of drawing would make later setters skip changes that
// GL still needs.
void EGL_State::reset()
{
	forgetCapabilities();
	for (unsigned int cap : INITIAL_CAPABILITIES)
		m_capabilities[cap] = cap == GL_MULTISAMPLE;
	for (math::float4x4& m : m_matrices)
		m = math::float4x4(1.0f);
	m_viewport = UNSET_BOX;
	m_scissor = UNSET_BOX;
	m_clientActiveTexture = GL_TEXTURE0;
	m_activeTexture = GL_TEXTURE0;
	for (GLuint& name : m_boundTexture)
		name = 0;
	m_blendSrc = GL_ONE;
	m_blendDst = GL_ZERO;
	// Zero is no GL comparison function, so the first depthFunc call is always sent.
	m_depthFunc = 0;
	m_frontFace = GL_CCW;
	m_matrixMode = GL_MODELVIEW;
	m_targetMatrixMode = GL_MODELVIEW;
	m_vertexArray = m_normalArray = m_colorArray = m_pointSizeArray = false;
	for (bool& on : m_texCoordArray)
		on = false;
	m_arrayBuffer = 0;
	m_elementArrayBuffer = 0;
	for (float& c : m_clearColor)
		c = 0.0f;
	m_lineWidth = 1.0f;
	m_depthMask = true;
}

void EGL_State::forgetCapabilities() { m_capabilities.destroy(); }

// GL switches GL_TEXTURE_2D separately for each unit, so it is filed under a key of its own per
// unit: with GL_TEXTURE1 active the key is TEXTURE_UNIT_KEY + 1. Other capabilities use their GL
// value as the key.
unsigned int EGL_State::capabilityKey(GLenum cap) const
{
	return cap == GL_TEXTURE_2D ? TEXTURE_UNIT_KEY + (m_activeTexture - GL_TEXTURE0) : cap;
}

void EGL_State::enable(GLenum cap)
{
	bool& on = m_capabilities[capabilityKey(cap)];
	if (!on)
	{
		on = true;
		gGL.glEnable(cap);
	}
}

void EGL_State::disable(GLenum cap)
{
	bool& on = m_capabilities[capabilityKey(cap)];
	if (on)
	{
		on = false;
		gGL.glDisable(cap);
	}
}

bool EGL_State::isEnabled(GLenum cap) { return m_capabilities[capabilityKey(cap)]; }

void EGL_State::activeTexture(GLenum unit)
{
	if (m_activeTexture != checkedUnit(unit))
	{
		m_activeTexture = unit;
		gGL.glActiveTexture(unit);
	}
}

void EGL_State::bindTexture(GLuint name)
{
	// The reference is to the active unit's entry, so the same name may have to be bound once per
	// unit.
	GLuint& bound = m_boundTexture[m_activeTexture - GL_TEXTURE0];
	if (bound != name)
	{
		bound = name;
		gGL.glBindTexture(GL_TEXTURE_2D, name);
	}
}

void EGL_State::unbindTexture() { bindTexture(0); }

void EGL_State::blendFunc(GLenum src, GLenum dst)
{
	if (m_blendSrc != src || m_blendDst != dst)
	{
		m_blendSrc = src;
		m_blendDst = dst;
		gGL.glBlendFunc(src, dst);
	}
}

void EGL_State::depthFunc(GLenum func)
{
	if (m_depthFunc != func)
	{
		m_depthFunc = func;
		gGL.glDepthFunc(func);
	}
}

void EGL_State::depthMask(bool on)
{
	if (m_depthMask != on)
	{
		m_depthMask = on;
		gGL.glDepthMask(on ? GL_TRUE : GL_FALSE);
	}
}

void EGL_State::frontFace(GLenum mode)
{
	if (m_frontFace != mode)
	{
		m_frontFace = mode;
		gGL.glFrontFace(mode);
	}
}

void EGL_State::lineWidth(float width)
{
	if (m_lineWidth != width)
	{
		m_lineWidth = width;
		gGL.glLineWidth(width);
	}
}

void EGL_State::clearColor(float r, float g, float b, float a)
{
	float* c = m_clearColor;
	if (c[0] != r || c[1] != g || c[2] != b || c[3] != a)
	{
		c[0] = r;
		c[1] = g;
		c[2] = b;
		c[3] = a;
		gGL.glClearColor(r, g, b, a);
	}
}

void EGL_State::viewport(int x, int y, int width, int height)
{
	// Stored as corners, not as a size: viewport(10, 20, 100, 50) is kept as (10, 20, 110, 70).
	const Rect box(x, y, x + width, y + height);
	if (m_viewport != box)
	{
		m_viewport = box;
		gGL.glViewport(x, y, width, height);
	}
}

void EGL_State::scissor(int x, int y, int width, int height)
{
	// Compared with the size as asked, stored and sent with negative sizes raised to 0.
	if (m_scissor != Rect(x, y, x + width, y + height))
	{
		// GL rejects negative sizes with an error. Width -5 at x = 10 is stored with right edge 10
		// while the test above looks for 5, so repeating such a request sends it again.
		width = width < 0 ? 0 : width;
		height = height < 0 ? 0 : height;
		m_scissor = Rect(x, y, x + width, y + height);
		gGL.glScissor(x, y, width, height);
	}
}

void EGL_State::clientActiveTexture(GLenum unit)
{
	if (m_clientActiveTexture != checkedUnit(unit))
	{
		m_clientActiveTexture = unit;
		gGL.glClientActiveTexture(unit);
	}
}

// Finds the shadow flag of a client array. The texture coordinate flag is that of the client
// active unit, which is set apart from the active texture unit. Unknown arrays throw.
bool* EGL_State::clientArrayFlag(GLenum array)
{
	switch (array)
	{
	case GL_VERTEX_ARRAY: return &m_vertexArray;
	case GL_NORMAL_ARRAY: return &m_normalArray;
	case GL_COLOR_ARRAY: return &m_colorArray;
	case GL_POINT_SIZE_ARRAY_OES: return &m_pointSizeArray;
	case GL_TEXTURE_COORD_ARRAY: return &m_texCoordArray[m_clientActiveTexture - GL_TEXTURE0];
	default: lang::throwError(GraphicsException(lang::Format("Unknown client array {0,x}", double(array))));
	}
}

void EGL_State::clientArray(GLenum array, bool on)
{
	bool* flag = clientArrayFlag(array);
	if (*flag != on)
	{
		*flag = on;
		if (on)
			gGL.glEnableClientState(array);
		else
			gGL.glDisableClientState(array);
	}
}

void EGL_State::texCoordArray(bool on) { clientArray(GL_TEXTURE_COORD_ARRAY, on); }

void EGL_State::bindArrayBuffer(GLuint name)
{
	if (m_arrayBuffer != name)
	{
		m_arrayBuffer = name;
		gGL.glBindBuffer(GL_ARRAY_BUFFER, name);
	}
}

void EGL_State::bindElementArrayBuffer(GLuint name)
{
	if (m_elementArrayBuffer != name)
	{
		m_elementArrayBuffer = name;
		gGL.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
	}
}

// Slot 0 is the modelview matrix, 1 the projection, and from 2 on there is one texture matrix per
// unit, so GL_TEXTURE with unit 1 active gives 3. A mode that is none of these falls into slot 0.
int EGL_State::matrixSlot(GLenum mode) const
{
	if (mode == GL_TEXTURE)
		return 2 + int(m_activeTexture - GL_TEXTURE0);
	return mode == GL_PROJECTION ? 1 : 0;
}

void EGL_State::loadMatrix(GLenum mode, const math::float4x4& m)
{
	m_targetMatrixMode = mode;
	math::float4x4& slot = m_matrices[matrixSlot(mode)];
	// A bitwise comparison: 0 and -0 count as different, which costs one spare load at most. On a
	// match GL's matrix mode is not switched either, so m_matrixMode keeps telling what GL really
	// has.
	if (memcmp(&slot, &m, sizeof slot) == 0)
		return;
	slot = m;
	if (m_matrixMode != m_targetMatrixMode)
	{
		m_matrixMode = m_targetMatrixMode;
		gGL.glMatrixMode(m_matrixMode);
	}
	loadTransposed(m);
}

void EGL_State::deleteTexture(GLuint name)
{
	if (name == 0)
		return;
	gGL.glDeleteTextures(1, &name);
	// GL drops a deleted texture from its bindings and may hand out the same name again. Without
	// this, binding the new texture would look redundant and be skipped.
	for (GLuint& bound : m_boundTexture)
		if (bound == name)
			bound = 0;
}

void EGL_State::deleteBuffer(GLuint name)
{
	if (name == 0)
		return;
	gGL.glDeleteBuffers(1, &name);
	// Same reason as for textures: a reused buffer name must not pass for one that is still bound.
	if (m_arrayBuffer == name)
		m_arrayBuffer = 0;
	if (m_elementArrayBuffer == name)
		m_elementArrayBuffer = 0;
}

} // gr
