#include <gr/ogles/EGL_Shader_Default.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <string.h>

namespace gr
{

namespace
{

const float ZERO_FLOAT4[4] = {0, 0, 0, 0};

EGL_State& state() { return EGL_State::sm_current; }

// The GL name of a texture set as a base map; 0 for anything that is not one of our textures.
GLuint textureName(BaseTexture* texture)
{
	EGL_Texture* t = dynamic_cast<EGL_Texture*>(texture);
	return t != nullptr ? t->textureName() : 0;
}

void setUnit(GLenum unit, BaseTexture* texture)
{
	const GLuint name = texture != nullptr ? textureName(texture) : 0;
	// An upper unit that is already untextured is left alone, so that a pass that uses unit 0
	// only does not switch the active unit back and forth at every draw.
	EGL_State& s = state();
	const int index = int(unit - GL_TEXTURE0);
	if (name == 0 && index > 0 && s.m_boundTexture[index] == 0 &&
		!s.m_capabilities[EGL_State::TEXTURE_UNIT_KEY + index])
		return;
	s.activeTexture(unit);
	if (name != 0)
	{
		state().enable(GL_TEXTURE_2D);
		state().bindTexture(name);
	}
	else
	{
		state().unbindTexture();
		state().disable(GL_TEXTURE_2D);
	}
}

} // namespace

EGL_Shader_Default::EGL_Shader_Default(EGL_Context* context, const lang::String& name, int flags) :
	m_shared(new Shared(context, flags)),
	m_baseMap(nullptr),
	m_baseMap1(nullptr),
	// Light from the viewer's side, white, no ambient, white diffuse, no specular: a shader drawn
	// before its parameters are set shows plain, lit-from-the-front white.
	m_lightPosition(0, 0, 1, 0),
	m_lightColor(1, 1, 1, 1),
	m_ambient(0, 0, 0, 1),
	m_diffuse(1, 1, 1, 1),
	m_specular(0, 0, 0, 1),
	m_scaleBias(1, 0, 0, 0),
	m_lineWidth(1.0f),
	m_name(name)
{
}

void EGL_Shader_Default::setBlend(int source, int destination)
{
	m_shared->m_srcBlend = source;
	m_shared->m_dstBlend = destination;
}

Shader* EGL_Shader_Default::clone() const
{
	EGL_Shader_Default* c = new EGL_Shader_Default(*this);
	return c;
}

void EGL_Shader_Default::setTexture(const char* name, BaseTexture* texture)
{
	if (strcmp(name, "BASEMAP") == 0)
		m_baseMap = texture;
	else if (strcmp(name, "BASEMAP1") == 0)
		m_baseMap1 = texture;
}

void EGL_Shader_Default::setMatrix(ParamType param, const math::float4x4& m)
{
	EGL_Context* context = m_shared->m_context;
	switch (param)
	{
	case PARAM_WORLDTM: context->setWorldMatrix(m); break;
	case PARAM_VIEWTM: context->setViewMatrix(m); break;
	case PARAM_PROJTM: context->setProjection(m); break;
	default: break;
	}
}

void EGL_Shader_Default::setVector(ParamType param, const math::float4& v)
{
	if (param >= PARAM_LIGHTP0 && param <= PARAM_LIGHTP7)
		m_lightPosition = v;
	else if (param >= PARAM_LIGHTC0 && param <= PARAM_LIGHTC7)
		m_lightColor = v;
	else if (param == PARAM_CAMERAP && m_shared->m_sort != SORT_NONE)
		m_shared->m_context->cameraPosition = v;
}

void EGL_Shader_Default::setVector(const char* name, const math::float4& v)
{
	if (strcmp(name, "AMBIENTC") == 0)
		m_ambient = v;
	else if (strcmp(name, "DIFFUSEC") == 0)
		m_diffuse = v;
	else if (strcmp(name, "SPECULARC") == 0)
		m_specular = v;
	else if (strcmp(name, "SCALEBIAS") == 0)
		m_scaleBias = v;
}

void EGL_Shader_Default::setFloat(const char* name, float v)
{
	if (strcmp(name, "LINE_WIDTH") == 0)
		m_lineWidth = v;
}

int EGL_Shader_Default::begin()
{
	m_shared->m_context->getBatcher()->flush();
	m_shared->m_begun = true;
	return 1;
}

void EGL_Shader_Default::end() { m_shared->m_begun = false; }

void EGL_Shader_Default::beginPass(int)
{
	const int flags = m_shared->m_flags;
	EGL_Context* context = m_shared->m_context;

	if (flags & FLAG_COLOR_MATERIAL)
	{
		state().enable(GL_COLOR_MATERIAL);
		gGL.glColor4f(m_diffuse.x, m_diffuse.y, m_diffuse.z, m_diffuse.w);
	}
	else
	{
		gGL.glColor4f(1, 1, 1, 1);
		state().disable(GL_COLOR_MATERIAL);
	}

	const bool textured = (flags & FLAG_TEXTURE) != 0;
	setUnit(GL_TEXTURE0, textured ? m_baseMap : nullptr);
	setUnit(GL_TEXTURE1, textured ? m_baseMap1 : nullptr);
	if (textured && textureName(m_baseMap1) != 0)
	{
		// Unit 1 keeps the colour of unit 0 and multiplies the alpha by its own.
		gGL.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
		gGL.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
		gGL.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS);
		gGL.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
	}

	state().enable(GL_NORMALIZE);
	state().disable(GL_DITHER);
	state().lineWidth(m_lineWidth);

	if (flags & FLAG_NO_CULL)
		state().disable(GL_CULL_FACE);
	else
		state().enable(GL_CULL_FACE);

	if (m_shared->m_srcBlend == GL_ONE && m_shared->m_dstBlend == GL_ZERO)
		state().disable(GL_BLEND);
	else
	{
		state().enable(GL_BLEND);
		state().blendFunc(GLenum(m_shared->m_srcBlend), GLenum(m_shared->m_dstBlend));
	}

	if (flags & FLAG_NO_DEPTH)
	{
		state().disable(GL_DEPTH_TEST);
		state().depthMask(false);
	}
	else
	{
		state().enable(GL_DEPTH_TEST);
		state().depthFunc(GL_LESS);
		state().depthMask(true);
	}

	if (flags & FLAG_LIGHTING)
	{
		state().enable(GL_LIGHTING);
		state().enable(GL_LIGHT0);
		// The light is placed in world space: under the view matrix alone.
		context->applyViewMatrix();
		gGL.glLightfv(GL_LIGHT0, GL_POSITION, &m_lightPosition.x);
		gGL.glLightfv(GL_LIGHT0, GL_AMBIENT, &m_ambient.x);
		gGL.glLightfv(GL_LIGHT0, GL_DIFFUSE, &m_lightColor.x);
		gGL.glLightfv(GL_LIGHT0, GL_SPECULAR, ZERO_FLOAT4);
		gGL.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m_specular.x);
	}
	else
		state().disable(GL_LIGHTING);

	context->applyModelViewMatrix(m_scaleBias);
}

} // gr
