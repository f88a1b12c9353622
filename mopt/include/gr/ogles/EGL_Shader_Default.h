#ifndef GR_OGLES_EGL_SHADER_DEFAULT_H
#define GR_OGLES_EGL_SHADER_DEFAULT_H

#include <gr/ogles/EGL_Shader.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace gr
{

class EGL_Context;

/**
 * The fixed-function shader: a flag word and a blend pair choose the GL state of its one pass.
 * A template and all its clones share the fixed part (flags, blend, priority, sort order);
 * parameters (textures, colours, light, scale-bias, line width) and the name are each
 * shader's own. The shader does not own its textures: whoever sets them keeps them alive.
 */
class EGL_Shader_Default : public EGL_Shader
{
public:
	enum Flags
	{
		/** Vertex colours drive the colour (colour material); otherwise constant white. */
		FLAG_COLOR_MATERIAL = 0x1000,
		/** Lighting with light 0. */
		FLAG_LIGHTING = 0x2000,
		/** "BASEMAP" on texture unit 0 and "BASEMAP1" on unit 1 where set. */
		FLAG_TEXTURE = 0x4000,
		/** Depth test and depth writes off. */
		FLAG_NO_DEPTH = 0x8000,
		/** Back-face culling off. */
		FLAG_NO_CULL = 0x10000
	};

	/** The part a template shares with its clones. */
	class Shared : public lang::Object
	{
	public:
		// Blend (GL_ONE, GL_ZERO): blending off.
		Shared(EGL_Context* context, int flags) :
			m_context(context),
			m_flags(flags),
			m_priority(0),
			m_srcBlend(1),
			m_dstBlend(0),
			m_sort(SORT_NONE),
			m_begun(false)
		{
		}

		EGL_Context* m_context;
		int m_flags;
		int m_priority;
		int m_srcBlend;
		int m_dstBlend;
		SortType m_sort;
		bool m_begun;
	};

	EGL_Shader_Default(EGL_Context* context, const lang::String& name, int flags);

	/** Sets the shared blend pair: changes the template and all its clones. (1, 0) is blending off. */
	void setBlend(int source, int destination);
	int sourceBlend() const { return m_shared->m_srcBlend; }
	int destinationBlend() const { return m_shared->m_dstBlend; }

	Shader* clone() const override;
	void setTexture(const char* name, BaseTexture* texture) override;
	using EGL_Shader::setTexture;
	void setMatrix(ParamType param, const math::float4x4& m) override;
	using EGL_Shader::setMatrix;
	void setVector(ParamType param, const math::float4& v) override;
	void setVector(const char* name, const math::float4& v) override;
	void setFloat(const char* name, float v) override;
	using EGL_Shader::setFloat;
	int begin() override;
	void beginPass(int pass) override;
	void endPass() override {}
	void end() override;
	void setName(const lang::String& name) override { m_name = name; }
	void setSort(SortType sort) override { m_shared->m_sort = sort; }
	int priority() const override { return m_shared->m_priority; }
	SortType sort() const override { return m_shared->m_sort; }
	const lang::String& name() const override { return m_name; }
	int flags() const override { return m_shared->m_flags; }

	BaseTexture* baseMap() const { return m_baseMap; }
	BaseTexture* baseMap1() const { return m_baseMap1; }
	const math::float4& diffuse() const { return m_diffuse; }
	const math::float4& lightPosition() const { return m_lightPosition; }
	const math::float4& lightColor() const { return m_lightColor; }
	const math::float4& scaleBias() const { return m_scaleBias; }
	float lineWidth() const { return m_lineWidth; }

private:
	lang::Ptr<Shared> m_shared;
	BaseTexture* m_baseMap;
	BaseTexture* m_baseMap1;
	math::float4 m_lightPosition;
	math::float4 m_lightColor;
	math::float4 m_ambient;
	math::float4 m_diffuse;
	math::float4 m_specular;
	math::float4 m_scaleBias;
	float m_lineWidth;
	lang::String m_name;
};

} // gr

#endif
