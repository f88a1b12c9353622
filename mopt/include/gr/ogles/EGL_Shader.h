#ifndef GR_OGLES_EGL_SHADER_H
#define GR_OGLES_EGL_SHADER_H

#include <gr/Shader.h>

namespace gr
{

/**
 * Base of the OpenGL ES shaders: gives the operations that a fixed-function context does not
 * support their inert answers, and routes the by-type texture and float parameters to the
 * by-name operations.
 */
class EGL_Shader : public Shader
{
public:
	void lock(LockType) override {}
	void unlock() override {}
	void setTechnique(const char*) override {}
	bool hasTechnique(const char*) override { return true; }
	void setTexture(ParamType param, BaseTexture* texture) override;
	using Shader::setTexture;
	void setMatrix(const char*, const math::float4x4&) override {}
	using Shader::setMatrix;
	void setMatrixArray(ParamType, math::float4x4**, int) override {}
	void setFloat(ParamType param, float v) override;
	using Shader::setFloat;
	BaseTexture* getTexture(const char*) override { return nullptr; }
	math::float4x4 getMatrix(const char*) override { return math::float4x4(0.0f); }
	math::float4 getVector(const char*) override { return math::float4(0, 0, 0, 0); }
	float getFloat(const char*) override { return 0; }
	bool enabled() const override { return true; }
};

} // gr

#endif
