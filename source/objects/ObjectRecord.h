#ifndef OBJECTRECORD_H
#define OBJECTRECORD_H

#include <lua/LuaTable.h>
#include <lang/Array.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/String.h>
#include <cstdint>

class b2Body;
namespace game
{
class CompoSprite;
class Sprite;
} // namespace game
namespace gr
{
class Image;
}

/**
 * The record of one physics object, kept by name in the object registry: its body, its script
 * table objects.world[name], what it shows and the state of the rules the frame applies to it.
 * The contact rules, the frame and drawing all read it; the registry owns it.
 */
struct ObjectRecord
{
	/** A body pose saved after a fixed step. */
	struct Snapshot
	{
		float x = 0, y = 0, angle = 0;
	};

	/** Material codes of "setMaterial"; 0 is no material. */
	enum Material
	{
		MATERIAL_NONE = 0,
		MATERIAL_WOOD = 1,
		MATERIAL_ROCK = 2,
		MATERIAL_LIGHT = 3,
		MATERIAL_PROPELLER = 4,
		MATERIAL_IMMOVABLE = 5,
		MATERIAL_CHARACTER = 6,
	};

	// What every walk of the frame reads of a record, sleeping or not, shares its first cache line.
	b2Body* body = nullptr;
	/** Removed while a pass over the registry ran: the pass skips it, then it is freed. */
	bool removed = false;
	bool wasAwake = false;
	bool hasPendingVelocity = false;
	bool destroyTimerOn = false;
	bool gettingUp = false;
	bool animated = false;
	bool wobbling = false;

	lang::String name;
	lua::LuaTable table;
	lang::String spriteName;
	// What the object shows. The registry may free it (a sheet or composite set released or
	// reloaded): drawing looks it up again by the names below whenever the registry's sprite
	// generation has moved on, before anything reads it.
	game::Sprite* sprite = nullptr;
	game::CompoSprite* compoSprite = nullptr;
	gr::Image* texture = nullptr;
	/** The sprite or composite shown: spriteName from creation, then the last "setSprite". */
	lang::String shownSpriteName;
	/** The sheet whose image "setTexture" gave; empty for none. */
	lang::String textureSheetName;
	Snapshot snapshots[2];
	float radius = -1.f;
	float width = 0, height = 0;
	float x = 0, y = 0, angle = 0;
	float scaleX = 1.f, scaleY = 1.f;
	float baseScaleX = 1.f, baseScaleY = 1.f;
	bool isCompoSprite = false;
	bool flipped = false;
	bool autoFlip = false;
	bool upright = false;
	bool noFlyerWobble = false;
	bool motionExempt = false;
	bool canGetUp = false;
	bool ignoresFlyerContacts = false;
	bool collisionEnabled = false;
	float getUpTimer = 0;
	bool isFlyer = false;
	bool isCircle = false;
	bool isCreature = false;
	int32_t material = 0;
	float pendingVelocityX = 0, pendingVelocityY = 0;
	float zOrder = 0;
	float destroyTimer = 0;
	float wobbleTime = 0;
	float wobbleAmplitude = 0;
	float wobbleStart = 0;
	float wobbleRate = 0;
	float wobbleFactor = 0;
};

/** The object registry: the records by object name. */
typedef lang::Hashtable<lang::String, ObjectRecord*> ObjectTable;
/** The names of the objects drawn in each z order (the whole part of their "z_order"). */
typedef lang::Hashtable<int, lang::Array<lang::String>, lang::Hash<int>> ZOrderTable;

#endif
