/*
 * Creates the context and registers the built-in shaders, which then serve as templates:
 * createShader looks one up by name and hands out a clone, so that the caller sets parameters on
 * an object of its own. The table is read once, when the context is made.
 */
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Shader_Default.h>
#include <gr/GraphicsException.h>
#include <io/PathName.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <memory>

namespace gr
{

namespace
{

struct ShaderTemplate
{
	const char* name;
	int flags;
	int srcBlend;
	int dstBlend;
};

// The built-in fixed-function shaders, in registration order. Blend (1, 0) means blending off.
const ShaderTemplate TEMPLATES[] = {
	{"unlit-plain", 0x1000, 1, 0},
	{"unlit-tex", 0x4000, 1, 0},
	{"unlit-tex-alpha", 0xC000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	{"diff-plain", 0x3000, 1, 0},
	{"diff-tex", 0x6000, 1, 0},
	{"diff-tex-alpha", 0xB000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	{"sprite", 0x1C000, 1, 0},
	{"sprite-alpha", 0x1C000, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
	{"sprite-straightalpha", 0x1C000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	{"sprite-plain", 0x19000, 1, 0},
	{"sprite-alphaplain", 0x19000, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
	{"lines-debug", 0x9000, 1, 0},
};

} // namespace

void createShaders(EGL_Context* context)
{
	for (const ShaderTemplate& t : TEMPLATES)
	{
		EGL_Shader_Default* shader = new EGL_Shader_Default(context, lang::String(t.name), t.flags);
		// The pair (1, 0) is GL_ONE and GL_ZERO, for which beginPass turns blending off, so these
		// shaders keep the blend they were constructed with.
		if (t.srcBlend != 1 || t.dstBlend != 0)
			shader->setBlend(t.srcBlend, t.dstBlend);
		context->addShaderTemplate(shader);
	}
}

EGL_Context* EGL_createContext(
	int width, int height, Context::OrientationType orientation, EGL_Context::PresentCallback presentCallback)
{
	// Held by unique_ptr until the shaders are registered, so a throw in createShaders still
	// destroys the context.
	std::unique_ptr<EGL_Context> context(new EGL_Context(width, height, orientation, presentCallback));
	createShaders(context.get());
	return context.release();
}

void EGL_Context::addShaderTemplate(Shader* shader)
{
	// The cast also gives null for a null shader, hence the check before asking for its name.
	EGL_Shader* s = dynamic_cast<EGL_Shader*>(shader);
	if (s == nullptr)
		lang::throwError(GraphicsException(lang::Format(
			"Shader template {0} is not an OpenGL ES shader", shader != nullptr ? shader->name() : lang::String())));
	m_shaderTemplates.push_back(lang::Ptr<EGL_Shader>(s));
}

Shader* EGL_Context::createShader(const lang::String& name, int)
{
	// Only the basename counts; an empty one matches nothing and throws.
	const lang::String base = io::PathName(name).basename();
	if (base.length() > 0)
	{
		for (const lang::Ptr<EGL_Shader>& t : m_shaderTemplates)
			if (t->name() == base)
				return t->clone();
	}
	lang::throwError(GraphicsException(lang::Format("Shader template {0} not found", name)));
}

} // gr
