#ifndef GAME_COMPOSPRITESET_H
#define GAME_COMPOSPRITESET_H

#include <game/CompoSprite.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace game
{

class SpriteProvider;

/**
 * Composite sprites by name, read from a resource file of "COMP" chunks. Their parts name
 * sprites that must already be loaded; the set finds them through a sprite provider.
 */
class CompoSpriteSet : public lang::Object
{
public:
	typedef lang::Hashtable<lang::String, lang::Ptr<CompoSprite>, lang::Hash<lang::String>> CompoSpriteTable;

	/**
	 * Reads the set from fileName, which must open with the container's magic. The provider is
	 * used only here. A part naming a sprite the provider does not know throws lang::Exception
	 * "Sprite \"{0}\" not loaded while loading {1}"; file and container errors are
	 * io::IOException, among them "Malformed MOPT file: {0}" for a container whose chunks are all
	 * of other kinds (a damaged tag). Either way no set is created.
	 */
	CompoSpriteSet(const lang::String& fileName, SpriteProvider* provider);
	~CompoSpriteSet() override;

	const CompoSpriteTable& getCompoSprites() const { return m_compoSprites; }

	/** The composite of that name, or null. */
	CompoSprite* getCompoSprite(const lang::String& name) const;

	/** Stores the composite under the name, releasing one stored there before. */
	void add(const lang::String& name, CompoSprite* compoSprite);

private:
	CompoSpriteTable m_compoSprites;

	CompoSpriteSet(const CompoSpriteSet&) = delete;
	CompoSpriteSet& operator=(const CompoSpriteSet&) = delete;
};

} // game

#endif
