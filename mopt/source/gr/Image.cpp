/*
 * Gives an image neither texture nor shader: both getters return null.
 */
#include <gr/Image.h>

namespace gr
{

Texture* Image::getTexture() const { return nullptr; }

Shader* Image::getShader() const { return nullptr; }

} // gr
