/*
 * Keeps a registry of named objects in step with the bodies of one Box2D world, and lets callers
 * look up, change and remove them by name. A record carries the body, the script table and the
 * drawn pose, so a move or turn has to reach all three. The z-order lists, flyer circles,
 * creatures and cached record order refer to the same records and must forget them together with
 * the registry. On removal the joints' bookkeeping is prepared first, then the body goes, then the
 * record, and the partners' countdowns start last. Sprites and textures are cached pointers,
 * looked up again by name when the sprite generation changes.
 */
#include <world/GameWorld.h>
#include <numbers/ScriptNumbers.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/HashtableIterator.h>
#include <lang/throwError.h>
#include <math/Angle.h>
#include <cmath>

namespace
{

// Positive, so bodies fall toward larger y.
const float s_gravityY = 20.f;

/** A flag parameter is set exactly when its value truncates to 1. */
bool flagOf(float value) { return scriptInt(value) == 1; }

} // namespace

// The sprite generation is taken here, so refreshDrawables does nothing until the resources'
// generation moves past it.
GameWorld::GameWorld(lua::LuaObject& game, game::Resources* resources) :
	m_game(game),
	m_resources(resources),
	m_world(nullptr),
	m_objectsTable(game.state()),
	m_blockTable(game.state()),
	m_rollingSounds(resources),
	m_spriteGeneration(resources != nullptr ? resources->getSpriteGeneration() : 0)
{
	createWorld();
}

GameWorld::~GameWorld()
{
	// Retiring the records leaves their bodies alone; these go with the world, whose deletion does
	// not call the destruction listener.
	destroyObjects();
	delete m_world;
	m_world = nullptr;
}

void GameWorld::createWorld()
{
	m_world = new b2World(b2Vec2(0, s_gravityY));
	m_world->SetAllowSleeping(true);
	// The frame update clears the forces itself once all steps of a frame are done.
	m_world->SetAutoClearForces(false);
	m_world->SetContactListener(this);
	m_world->SetContactFilter(this);
	// Told of the joints that Box2D destroys with their bodies, so that no record keeps one.
	m_world->SetDestructionListener(this);
}

// Deleting the world frees its bodies and joints without a SayGoodbye. Records and joints still
// registered would keep pointers into it, so clearLevelObjects has to empty both first.
void GameWorld::recreate()
{
	delete m_world;
	m_world = nullptr;
	createWorld();
}

void GameWorld::requireUnlocked(const char* function) const
{
	// Box2D is locked while Step runs, which includes the contact callbacks. The thrown error
	// leaves the change undone.
	if (m_world != nullptr && m_world->IsLocked())
		lang::throwError(
			lang::Exception(lang::Format("{0} cannot change the physics world during a physics step", function)));
}

void GameWorld::setLevelLimits(int left, int right, int top)
{
	m_levelLimits[0] = left;
	m_levelLimits[1] = right;
	m_levelLimits[2] = top;
}

// ---- Removal ----

void GameWorld::destroyObjects()
{
	// Neither bodies nor joints are destroyed here: the caller does that before, as
	// clearLevelObjects, or after, as the destructor.
	for (lang::HashtableIterator<lang::String, ObjectRecord*> it(m_objects); it.valid(); it.next())
		retireRecord(it.value());
	m_objects.clear();
	// The cached order still holds pointers to the retired records; the mark has it rebuilt before
	// its next use.
	m_recordOrderStale = true;
	m_zOrderLists.clear();
	m_flyerCircles.clear();
	m_creatures.clear();
}

void GameWorld::removeObject(const lang::String& name)
{
	ObjectRecord* record = m_objects.get(name);
	// What can fail (the scripts' joint tables) is read before anything is destroyed, so a failed
	// removal leaves the object, its joints and their records as they were.
	const Joints::Removal removal = m_joints.prepareRemoval(name, record != nullptr, m_objectsTable);
	if (record != nullptr)
	{
		// Read now because the record may be freed before the list is searched. The value must
		// still name the list that holds the object, so a change of zOrder has to move the name as
		// well.
		const int zOrder = scriptInt(record->zOrder);
		// An object can be both a creature and a flyer: both registries forget it.
		m_creatures.remove(name);
		m_flyerCircles.remove(name);
		// Box2D destroys the body's joints with it and tells SayGoodbye, which drops their records.
		m_world->DestroyBody(record->body);
		// The name leaves the registry before the record is retired, so no lookup can return a
		// freed record.
		m_objects.remove(name);
		m_recordOrderStale = true;
		retireRecord(record);

		lang::Array<lang::String>& list = m_zOrderLists[zOrder];
		for (int i = 0; i < list.size(); ++i)
		{
			if (list[i] == name)
			{
				list.remove(i);
				break;
			}
		}
	}
	startCountdowns(removal);
	// The world is null because the joints have already gone with the body. removeJointsFromObject
	// keeps the body and therefore passes the world.
	m_joints.completeRemoval(name, removal, record != nullptr, nullptr);
}

void GameWorld::removeJointsFromObject(const lang::String& name)
{
	const Joints::Removal removal = m_joints.prepareRemoval(name, true, m_objectsTable);
	startCountdowns(removal);
	m_joints.completeRemoval(name, removal, true, m_world);
}

void GameWorld::startCountdowns(const Joints::Removal& removal)
{
	// A partner listed twice, with 2 and then 5 seconds, ends up with 5 and is counted once, since
	// startCountdown restarts a running timer.
	for (int i = 0; i < removal.countdowns.size(); ++i)
	{
		// A partner that is not registered has nothing to break.
		if (ObjectRecord* partner = m_objects.get(removal.countdowns[i].partner))
			startCountdown(*partner, removal.countdowns[i].seconds);
	}
}

void GameWorld::clearLevelObjects()
{
	// Destroying a body destroys the Box2D joints attached to it.
	for (lang::HashtableIterator<lang::String, ObjectRecord*> it(m_objects); it.valid(); it.next())
	{
		if (it.value()->body != nullptr)
			m_world->DestroyBody(it.value()->body);
	}
	m_joints.clear();
	// The records go last: destroyObjects drops the pointers through which the loop above reaches
	// the bodies.
	destroyObjects();
}

// ---- Joints ----

void GameWorld::createJoint(const JointDescription& description)
{
	m_joints.create(description, m_world, m_objects, m_objectsTable);
}

void GameWorld::setJointParameters(const lang::String& name, const JointSettings& settings)
{
	m_joints.apply(name, settings, m_objectsTable);
}

void GameWorld::destroyJoint(const lang::String& name) { m_joints.destroy(name, m_world, m_objectsTable); }

// ---- Lookups ----

b2Body* GameWorld::getBody(const lang::String& name)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr)
	{
		// Each call with an unknown name prints a line, so the velocity, force and impulse methods
		// built on this report it, while those that ask the registry directly stay silent.
		lang::Debug::printf("Body name : %s\n", name.c_str());
		return nullptr;
	}
	return record->body;
}

lang::String GameWorld::getBodyName(const b2Body* body) const
{
	// The registry is keyed by name, so this is a linear search whose cost grows with the number
	// of objects.
	for (lang::HashtableIterator<lang::String, ObjectRecord*> it(m_objects); it.valid(); it.next())
	{
		if (it.value()->body == body)
			return it.key();
	}
	return "";
}

// ---- Per-object settings ----

void GameWorld::setMaterial(const lang::String& name, int material)
{
	if (ObjectRecord* record = m_objects.get(name))
		record->material = material;
}

void GameWorld::setSprite(const lang::String& name, const lang::String& sprite)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr || m_resources == nullptr)
		return;
	// Stored even when nothing of that name is loaded, so that refreshDrawables can show the
	// sprite once it is.
	record->shownSpriteName = sprite;
	showSprite(record, sprite);
	// Only the pointer of the chosen kind counts: showSprite leaves the other one as it was, so it
	// may still be set from an earlier sprite.
	const bool shown = record->isCompoSprite ? record->compoSprite != nullptr : record->sprite != nullptr;
	if (!shown && sprite.length() > 0)
		reportUnknownSprite("setSprite", *record, sprite);
}

void GameWorld::reportUnknownSprite(const char* function, const ObjectRecord& record, const lang::String& sprite)
{
	// The log switch is tested first, so a name asked for while the log is off is not used up and
	// can still be reported later.
	if (lang::Debug::enabled() && m_unknownNames.isNew(function, sprite))
		lang::Debug::printf("%s: no sprite or composite sprite \"%s\" is loaded for object \"%s\"; it is not drawn\n",
			function, sprite.c_str(), record.name.c_str());
}

// Needs m_resources. A composite wins over a plain sprite of the same name, and isCompoSprite
// tells which of the two pointers is valid.
void GameWorld::showSprite(ObjectRecord* record, const lang::String& name)
{
	if (game::CompoSpriteSet* set = m_resources->findCompoSpriteSet(name))
	{
		record->isCompoSprite = true;
		record->compoSprite = set->getCompoSprite(name);
	}
	else
	{
		record->isCompoSprite = false;
		record->sprite = m_resources->getSprite(name);
	}
}

void GameWorld::setTexture(const lang::String& name, const lang::String& sheetName)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr || m_resources == nullptr)
		return;
	if (game::SpriteSheet* sheet = m_resources->getSpriteSheet(sheetName))
	{
		record->texture = sheet->getImage();
		// Remembered only on success, unlike the sprite name, so it always names the sheet that
		// the current texture came from.
		record->textureSheetName = sheetName;
	}
	else if (lang::Debug::enabled() && m_unknownNames.isNew("setTexture", sheetName))
	{
		lang::Debug::printf("setTexture: no sprite sheet \"%s\" is loaded; %s keeps its picture\n", sheetName.c_str(),
			record->name.c_str());
	}
}

void GameWorld::refreshDrawables()
{
	if (m_resources == nullptr || m_resources->getSpriteGeneration() == m_spriteGeneration)
		return;
	m_spriteGeneration = m_resources->getSpriteGeneration();
	// What was released draws as missing; what was reloaded shows its new version.
	for (lang::HashtableIterator<lang::String, ObjectRecord*> it(m_objects); it.valid(); it.next())
	{
		ObjectRecord* record = it.value();
		// Both are cleared because showSprite sets just one, and the other could point to a
		// released sprite.
		record->sprite = nullptr;
		record->compoSprite = nullptr;
		showSprite(record, record->shownSpriteName);
		if (record->textureSheetName.length() > 0)
		{
			game::SpriteSheet* sheet = m_resources->getSpriteSheet(record->textureSheetName);
			// The sheet name is kept when the sheet is gone, so the texture returns at a later
			// refresh after the sheet is loaded again.
			record->texture = sheet != nullptr ? sheet->getImage() : nullptr;
		}
	}
}

void GameWorld::setObjectParameter(const lang::String& name, float parameter, float value)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr)
		return;
	const bool flag = flagOf(value);
	switch (scriptInt(parameter))
	{
	case PARAMETER_CREATURE:
		// Setting the flag on an object that is already a creature restarts its wobble from zero.
		record->isCreature = flag;
		if (flag)
		{
			m_creatures[name] = record;
			record->wobbleTime = 0;
			record->wobbleAmplitude = 0;
			record->wobbleStart = 0;
		}
		else
		{
			// No longer a creature: the registry must not keep it (removal looks only at the flag).
			m_creatures.remove(name);
		}
		break;
	// Any value but zero means dynamic, unlike the flags: 0.5 makes the body dynamic, though
	// flagOf(0.5) is false.
	case PARAMETER_BODY_TYPE:
	{
		requireUnlocked("setObjectParameter");
		b2Body* body = record->body;
		if (value != 0.f && body->GetType() != b2_dynamicBody)
		{
			const b2Fixture* fixture = body->GetFixtureList();
			// Checked before SetType, so a refused shape leaves the body as it was. A body that is
			// already dynamic is not checked again.
			requireMovableShape(name, *fixture->GetShape(), fixture->GetDensity());
		}
		body->SetType(value == 0.f ? b2_staticBody : b2_dynamicBody);
		break;
	}
	// The base scale changes too, so the new size becomes the one the object rests at.
	case PARAMETER_SCALE: record->scaleX = record->scaleY = record->baseScaleX = record->baseScaleY = value; break;
	case PARAMETER_WOBBLE_FACTOR: record->wobbleFactor = value; break;
	case PARAMETER_WOBBLE_RATE: record->wobbleRate = value; break;
	case PARAMETER_FLIPPED: record->flipped = flag; break;
	case PARAMETER_AUTO_FLIP: record->autoFlip = flag; break;
	case PARAMETER_UPRIGHT: record->upright = flag; break;
	case PARAMETER_NO_FLYER_WOBBLE: record->noFlyerWobble = flag; break;
	case PARAMETER_MOTION_EXEMPT: record->motionExempt = flag; break;
	case PARAMETER_ANIMATED: record->animated = flag; break;
	case PARAMETER_CAN_GET_UP: record->canGetUp = flag; break;
	case PARAMETER_IGNORES_FLYER_CONTACTS: record->ignoresFlyerContacts = flag; break;
	default: break;
	}
}

void GameWorld::setCollisionEnabled(const lang::String& name, bool enabled)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr)
		return;
	// Switching the body off and on drops its contacts, so the filter judges its pairs anew.
	record->body->SetEnabled(false);
	record->body->SetEnabled(true);
	// Setting this after the body is enabled is in time: Box2D makes the new contacts during the
	// next step, not in SetEnabled.
	record->collisionEnabled = enabled;
}

// ---- Motion ----

float GameWorld::getVelocity(const lang::String& name)
{
	b2Body* body = getBody(name);
	// The speed without its direction: a velocity of (3, -4) gives 5.
	return body ? body->GetLinearVelocity().Length() : 0.f;
}

float GameWorld::getAngularVelocity(const lang::String& name)
{
	b2Body* body = getBody(name);
	return body ? body->GetAngularVelocity() : 0.f;
}

void GameWorld::setVelocity(const lang::String& name, float vx, float vy)
{
	// Box2D ignores static bodies and wakes the body for a non-zero velocity.
	if (b2Body* body = getBody(name))
		body->SetLinearVelocity(b2Vec2(vx, vy));
}

void GameWorld::setAngularVelocity(const lang::String& name, float w)
{
	if (b2Body* body = getBody(name))
		body->SetAngularVelocity(w);
}

// Box2D zeroes the velocities and forces of a body put to sleep, so waking it later does not
// resume its motion.
void GameWorld::setSleeping(const lang::String& name, bool sleeping)
{
	if (ObjectRecord* record = m_objects.get(name))
		record->body->SetAwake(!sleeping);
}

void GameWorld::setRotation(const lang::String& name, float angle)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr)
		return;
	const float a = math::wrapAngle(angle);
	record->body->SetTransform(record->body->GetPosition(), a);
	record->table.setNumber("angle", a);
	record->angle = a;
	// Both snapshots are overwritten because the drawn pose is blended between them; with one
	// left, the object would be drawn part of the way back to its old angle.
	for (ObjectRecord::Snapshot& snapshot : record->snapshots)
		snapshot.angle = a;
}

void GameWorld::setPosition(const lang::String& name, float x, float y)
{
	ObjectRecord* record = m_objects.get(name);
	if (record == nullptr)
		return;
	// SetTransform places the body at once and does not wake it if it sleeps.
	record->body->SetTransform(b2Vec2(x, y), record->body->GetAngle());
	record->table.setNumber("x", x);
	record->table.setNumber("y", y);
	record->x = x;
	record->y = y;
	for (ObjectRecord::Snapshot& snapshot : record->snapshots)
	{
		snapshot.x = x;
		snapshot.y = y;
	}
}

void GameWorld::applyForce(const lang::String& name, const b2Vec2& force, const b2Vec2& point)
{
	// Box2D acts on dynamic bodies only.
	if (b2Body* body = getBody(name))
	{
		body->ApplyForce(force, point, true);
		// With automatic clearing off, a force acts in all steps of a frame until it is cleared;
		// this mark says there is something to clear.
		m_forcesApplied = true;
	}
}

// An impulse changes the velocity at once and leaves nothing to clear, so m_forcesApplied stays as
// it is.
void GameWorld::applyImpulse(const lang::String& name, const b2Vec2& impulse, const b2Vec2& point)
{
	if (b2Body* body = getBody(name))
		body->ApplyLinearImpulse(impulse, point, true);
}

// This is the drawn angle, which can differ from the body's own between two steps.
float GameWorld::getAngle(const lang::String& name) const
{
	ObjectRecord* record = m_objects.get(name);
	return record ? record->angle : 0.f;
}

// Uses the body's physics pose, not the drawn one: with the body at (10, 5) and angle 0, local (1,
// 2) gives (11, 7).
b2Vec2 GameWorld::worldPoint(const lang::String& name, const b2Vec2& local) const
{
	ObjectRecord* record = m_objects.get(name);
	return record ? record->body->GetWorldPoint(local) : b2Vec2(0, 0);
}

// The inverse of worldPoint. A result of (0, 0) can also be the body's own origin, so it does not
// prove that the name is unknown.
b2Vec2 GameWorld::localPoint(const lang::String& name, const b2Vec2& world) const
{
	ObjectRecord* record = m_objects.get(name);
	return record ? record->body->GetLocalPoint(world) : b2Vec2(0, 0);
}
