#ifndef GR_CUBETEXTURE_H
#define GR_CUBETEXTURE_H

#include <gr/BaseTexture.h>

namespace gr
{

/** A six-faced texture; no context of this system implements it. */
class CubeTexture : public BaseTexture
{
public:
	CubeTexture() : BaseTexture(CLASSID_TEXTURE) {}
};

} // gr

#endif
