#ifndef MASKEDIMAGE_H
#define MASKEDIMAGE_H

#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <gr/Shader.h>
#include <math/float4.h>

namespace gr
{
class Context;
class Image;
}

namespace game
{
class Sprite;
}

/**
 * Batches sprites drawn with two textures: a texture image laid over the level in world
 * coordinates, and the sprite's own sheet image, whose alpha cuts the shape. All quads of one
 * batch go to the device as one triangle list, drawn with the images of the last quad added.
 */
class MaskedImage : public lang::Object
{
public:
	/** Picks the masking shader the context's platform supports; other platforms get none. */
	explicit MaskedImage(gr::Context* context);
	~MaskedImage() override;

	/** Adds the sprite at world point (x, y) (its pivot), textured by texture; off-screen quads are dropped. */
	void add(float x, float y, gr::Image* texture, game::Sprite* sprite);

	/** Draws the batch in one primitive, then empties it; without a shader the batch is only emptied. */
	void render();

	// Read-only views of the current batch.
	gr::Shader* shader() const { return m_shader; }
	gr::Image* textureImage() const { return m_textureImage; }
	gr::Image* sheetImage() const { return m_sheetImage; }
	const lang::Array<math::float4>& positions() const { return m_positions; }
	const lang::Array<math::float4>& textureCoords() const { return m_textureCoords; }
	const lang::Array<math::float4>& sheetCoords() const { return m_sheetCoords; }

private:
	gr::Context* m_context;
	lang::Ptr<gr::Shader> m_shader;
	gr::Image* m_textureImage;
	gr::Image* m_sheetImage;
	lang::Array<math::float4> m_positions;
	lang::Array<math::float4> m_textureCoords;
	lang::Array<math::float4> m_sheetCoords;

	void clear();

	MaskedImage(const MaskedImage&) = delete;
	MaskedImage& operator=(const MaskedImage&) = delete;
};

#endif
