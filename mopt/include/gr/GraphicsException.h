#ifndef GR_GRAPHICSEXCEPTION_H
#define GR_GRAPHICSEXCEPTION_H

#include <lang/Exception.h>

namespace gr
{

/** Failures of the rendering context: shaders, cube textures, texture allocation. */
class GraphicsException : public lang::Exception
{
public:
	GraphicsException() {}
	explicit GraphicsException(const lang::Format& message) : lang::Exception(message) {}
};

} // gr

#endif
