/*
 * Forwards textures and floats keyed by enum to the string-keyed overloads through
 * Shader::toString.
 */
#include <gr/ogles/EGL_Shader.h>

namespace gr
{

void EGL_Shader::setTexture(ParamType param, BaseTexture* texture) { setTexture(Shader::toString(param), texture); }

void EGL_Shader::setFloat(ParamType param, float v) { setFloat(Shader::toString(param), v); }

} // gr
