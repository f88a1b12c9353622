#include <game/Sprite.h>
#include <game/SpriteSheet.h>
#include <gr/Image.h>
#include <gr/Texture.h>

namespace game
{

Sprite::Sprite(SpriteSheet* sheet, int x, int y, int width, int height, int pivotX, int pivotY) :
	m_sheet(sheet),
	m_x(static_cast<short>(x)),
	m_y(static_cast<short>(y)),
	m_width(static_cast<short>(width)),
	m_height(static_cast<short>(height)),
	m_pivotX(static_cast<short>(pivotX)),
	m_pivotY(static_cast<short>(pivotY))
{
	// Without a texture the sprite is drawn by its source rectangle, so these stay unused.
	for (math::float2& uv : m_uv)
		uv = math::float2(0.f, 0.f);
	gr::Image* image = sheet != nullptr ? sheet->getImage() : nullptr;
	gr::Texture* texture = image != nullptr ? image->getTexture() : nullptr;
	if (texture == nullptr)
		return;
	// Fractions of the texture's own size, which may be larger than the picture; the full ints
	// are used, before they are narrowed to 16 bits.
	const float tw = static_cast<float>(texture->width());
	const float th = static_cast<float>(texture->height());
	const float left = static_cast<float>(x) / tw;
	const float top = static_cast<float>(y) / th;
	const float right = static_cast<float>(static_cast<long long>(x) + width) / tw;
	const float bottom = static_cast<float>(static_cast<long long>(y) + height) / th;
	m_uv[0] = math::float2(left, top);
	m_uv[1] = math::float2(right, top);
	m_uv[2] = math::float2(left, bottom);
	m_uv[3] = math::float2(right, bottom);
}

void Sprite::draw(gr::Context* context, float x, float y, Anchor anchor) const
{
	draw(context, x, y, static_cast<float>(m_width), static_cast<float>(m_height), anchor);
}

void Sprite::draw(gr::Context* context, float x, float y, float width, float height, Anchor anchor) const
{
	if (m_sheet != nullptr)
		m_sheet->drawSprite(context, this, x, y, width, height, anchor);
}

} // game
