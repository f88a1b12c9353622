#ifndef GAME_SPRITEPROVIDER_H
#define GAME_SPRITEPROVIDER_H

#include <lang/String.h>

namespace game
{

class Sprite;

/**
 * Finds loaded sprites by name. Composite sprite sets resolve their parts through one while
 * they load; the resource registry is the provider the game uses.
 */
class SpriteProvider
{
public:
	/** The loaded sprite of that name, or null when there is none. */
	virtual Sprite* getSprite(const lang::String& name) = 0;

protected:
	// Providers are never deleted through this interface.
	~SpriteProvider() {}
};

} // game

#endif
