/*
 * Loads an image and its named rectangles from a resource file and draws those rectangles placed
 * by an anchor. The file constructor accepts a chunked container or a bare body, and one lambda
 * reads both forms. Each rectangle becomes a Sprite that keeps a pointer back to its sheet, so
 * Sprite::draw ends in drawSprite here. The image has to be set before sprites are created,
 * because the Sprite constructor works out its texture coordinates from it.
 */
#include <game/ResourceChunkReader.h>
#include <game/SpriteSheet.h>
#include <gr/Context.h>
#include <gr/Texture.h>
#include <io/PathName.h>

namespace game
{

namespace
{

/** Half of v rounded towards minus infinity. */
int halfDown(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

} // namespace

SpriteSheet::SpriteSheet(gr::Context* context, const lang::String& fileName)
{
	ResourceChunkReader reader(fileName);
	const lang::String folder = io::folderOfPath(fileName);
	io::DataInputStream& in = reader.in();

	// One body: the image, then the named rectangles. The older form is one body from byte 0.
	auto readBody = [&]() {
		const lang::String imageName = in.readUTF();
		// The image name is relative to the folder of the sheet file.
		m_image = context->createImage(io::pathInFolder(folder, imageName));
		const int count = in.readShort();
		for (int i = 0; i < count; ++i)
		{
			const lang::String name = in.readUTF();
			const int x = in.readShort();
			const int y = in.readShort();
			const int width = in.readShort();
			const int height = in.readShort();
			const int pivotX = in.readShort();
			const int pivotY = in.readShort();
			createSprite(name, x, y, width, height, pivotX, pivotY);
		}
	};

	if (!reader.openContainer(ResourceChunkReader::LENGTH_UNSIGNED))
	{
		readBody();
		return;
	}
	const int sprt = ResourceChunkReader::tag("SPRT");
	while (reader.nextChunk(sprt))
		readBody();
	if (reader.heldOnlyOtherChunks())
		reader.throwMalformed();
}

SpriteSheet::SpriteSheet(gr::Image* image) : m_image(image) {}

SpriteSheet::~SpriteSheet()
{
	// Sprites first, then the image they were cut from.
	m_sprites.destroy();
	m_image = nullptr;
}

Sprite* SpriteSheet::getSprite(const lang::String& name) const { return m_sprites.get(name); }

Sprite* SpriteSheet::createSprite(const lang::String& name, int x, int y, int width, int height, int pivotX, int pivotY)
{
	Sprite* sprite = new Sprite(this, x, y, width, height, pivotX, pivotY);
	// A repeated name leads to the newer sprite from here on.
	m_sprites[name] = sprite;
	return sprite;
}

void SpriteSheet::drawSprite(
	gr::Context* context, const Sprite* sprite, float x, float y, float width, float height, Anchor anchor) const
{
	// The shift uses the sprite's own size, not the width and height to draw. With VCENTER, a
	// sprite 5 high at y 100 is drawn from y 98, as halfDown(5) is 2.
	switch (anchor.vertical())
	{
	case Anchor::VCENTER: y -= static_cast<float>(halfDown(sprite->getHeight())); break;
	case Anchor::BOTTOM: y -= static_cast<float>(sprite->getHeight()); break;
	case Anchor::BASELINE:
	case Anchor::VPIVOT: y -= static_cast<float>(sprite->getPivotY()); break;
	default: break;
	}
	switch (anchor.horizontal())
	{
	case Anchor::HCENTER: x -= static_cast<float>(halfDown(sprite->getWidth())); break;
	case Anchor::RIGHT: x -= static_cast<float>(sprite->getWidth()); break;
	case Anchor::HPIVOT: x -= static_cast<float>(sprite->getPivotX()); break;
	default: break;
	}
	// A sheet built empty has no image to draw from.
	if (m_image == nullptr)
		return;
	// With a texture, the fractions stored in the sprite select the source area; without one they
	// are all zero, so the pixel rectangle is passed instead.
	if (m_image->getTexture() != nullptr)
		m_image->draw(context, x, y, width, height, sprite->getTextureCoordinates());
	else
		m_image->draw(context, x, y, sprite->getPositionInSheetX(), sprite->getPositionInSheetY(), sprite->getWidth(),
			sprite->getHeight(), width, height);
}

} // game
