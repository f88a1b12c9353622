/*
 * Loads named composite sprites from a chunked resource file. The constructor walks the COMP
 * chunks, builds each composite part by part, finds each part's sprite by name through the
 * provider and stores the result in m_compoSprites, where getCompoSprite looks it up. The sprites
 * must be obtainable before the set is built, because a part whose sprite is not found ends the
 * load with an exception.
 */
#include <game/CompoSpriteSet.h>
#include <game/ResourceChunkReader.h>
#include <game/SpriteProvider.h>
#include <io/DataInputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace game
{

namespace
{

/** An int16 count; a negative one marks the file as malformed. */
int readCount(ResourceChunkReader& reader)
{
	const int count = reader.in().readShort();
	if (count < 0)
		reader.throwMalformed();
	return count;
}

} // namespace

CompoSpriteSet::CompoSpriteSet(const lang::String& fileName, SpriteProvider* provider)
{
	ResourceChunkReader reader(fileName);
	// Composite sets have no older form without the container.
	if (!reader.openContainer(ResourceChunkReader::LENGTH_UNSIGNED))
		reader.throwMalformed();

	io::DataInputStream& in = reader.in();
	const int comp = ResourceChunkReader::tag("COMP");
	while (reader.nextChunk(comp))
	{
		const int count = readCount(reader);
		for (int i = 0; i < count; ++i)
		{
			lang::Ptr<CompoSprite> compo = new CompoSprite;
			const lang::String name = in.readUTF();
			const int parts = readCount(reader);
			for (int k = 0; k < parts; ++k)
			{
				const lang::String spriteName = in.readUTF();
				// Without a provider no part can be found, so only composites with zero parts
				// would load.
				Sprite* sprite = provider != nullptr ? provider->getSprite(spriteName) : nullptr;
				if (sprite == nullptr)
					lang::throwError(lang::Exception(
						lang::Format("Sprite \"{0}\" not loaded while loading {1}", spriteName, fileName)));
				const float x = in.readShort();
				const float y = in.readShort();
				// Inserting at the current count appends, so parts keep their file order, which is
				// also the order they are drawn in.
				compo->addSprite(compo->getSpriteCount(), spriteName, x, y, sprite);
			}
			// A later composite of the same name replaces the earlier one.
			add(name, compo);
		}
	}
	if (reader.heldOnlyOtherChunks())
		reader.throwMalformed();
}

CompoSpriteSet::~CompoSpriteSet() {}

CompoSprite* CompoSpriteSet::getCompoSprite(const lang::String& name) const { return m_compoSprites.get(name); }

void CompoSpriteSet::add(const lang::String& name, CompoSprite* compoSprite) { m_compoSprites[name] = compoSprite; }

} // game
