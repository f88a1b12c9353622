#ifndef GAMEWORLD_H
#define GAMEWORLD_H

#include <objects/ObjectRecord.h>
#include <world/CallbackErrors.h>
#include <world/Joints.h>
#include <world/RollingSounds.h>
#include <game/UnknownNames.h>
#include <lua/LuaObject.h>
#include <lua/LuaTable.h>
#include <lang/Array.h>
#include <lang/String.h>
#include <box2d/box2d.h>

struct ContactTables;
struct JointDescription;
struct JointSettings;
struct ObjectDescription;
namespace game
{
class Resources;
}

/**
 * The physics world of the game and its object registry: the Box2D world, the records of the
 * physics objects (with their z-order lists, flying circles and creatures), the joints, the
 * script tables "objects", the block definitions and "deadBlocks", and the frame's work on them:
 * fixed steps, drawn poses, destruction countdowns, the per-object rules, contacts and rolling
 * sounds. It is the world's contact listener, contact filter and destruction listener. The game
 * table reads the scripts' arguments and calls it; it calls the scripts through the game table.
 */
class GameWorld : private b2ContactListener, private b2ContactFilter, private b2DestructionListener
{
public:
	/** The fixed physics step (s) and the solver's iterations per step. */
	static constexpr float FIXED_STEP = 1.f / 30.f;
	static constexpr int VELOCITY_ITERATIONS = 10;
	static constexpr int POSITION_ITERATIONS = 10;

	/** The parameters of "setObjectParameter"; the others change nothing. */
	enum ObjectParameter
	{
		PARAMETER_CREATURE = 1,
		PARAMETER_BODY_TYPE = 2,
		PARAMETER_SCALE = 5,
		PARAMETER_WOBBLE_FACTOR = 6,
		PARAMETER_WOBBLE_RATE = 7,
		PARAMETER_FLIPPED = 8,
		PARAMETER_AUTO_FLIP = 9,
		PARAMETER_UPRIGHT = 10,
		PARAMETER_NO_FLYER_WOBBLE = 11,
		PARAMETER_MOTION_EXEMPT = 12,
		PARAMETER_ANIMATED = 13,
		PARAMETER_CAN_GET_UP = 14,
		PARAMETER_IGNORES_FLYER_CONTACTS = 15,
	};

	/** A world on the game table (its scripts, "deadBlocks" and published flags); resources may be null. */
	GameWorld(lua::LuaObject& game, game::Resources* resources);
	/** Frees every record, then the Box2D world with its bodies and joints. */
	~GameWorld() override;

	/** Replaces the Box2D world by a new, empty one (deterministic physics, at level loading). */
	void recreate();

	/**
	 * The world's part of a frame (dt: its time step in seconds): the fixed steps with
	 * "removeBlocks" after each, the drawn poses, the destruction countdowns, then the per-object
	 * rules, the published "hasMovingObjects", "hasAwakeObjects" and "hasMovingObjectsZeroTolerance",
	 * the joints' anchors and the rolling sounds. With physics off only the rolling sounds stop.
	 */
	void advance(float dt);

	// ---- The registry ----

	/**
	 * Makes the object of the description: refuses a polygon that cannot be shaped and a movable
	 * shape without a valid mass, then replaces an object of the same name, and makes the record,
	 * the body, the table objects.world[name] and its z-order entry. The description's numbers
	 * must have been checked by the caller.
	 */
	void createObject(const ObjectDescription& description);
	/** Destroys the body and forgets the record; the script table is left to the scripts. */
	void removeObject(const lang::String& name);
	/** Destroys every physics object with its body and joints, and forgets every joint. */
	void clearLevelObjects();

	/** The registered object's record, or null. */
	ObjectRecord* getObject(const lang::String& name) const { return m_objects.get(name); }
	/** The registered object's body; null (and a debug-log line) for a name not registered. */
	b2Body* getBody(const lang::String& name);
	/** The name of the object whose body is the given one; "" when none. */
	lang::String getBodyName(const b2Body* body) const;

	const ObjectTable& objects() const { return m_objects; }
	const ZOrderTable& zOrderLists() const { return m_zOrderLists; }
	const ObjectTable& flyerCircles() const { return m_flyerCircles; }
	const ObjectTable& creatures() const { return m_creatures; }
	b2World* world() const { return m_world; }
	const Joints& joints() const { return m_joints; }

	// ---- Joints (see Joints) ----

	void createJoint(const JointDescription& description);
	void setJointParameters(const lang::String& name, const JointSettings& settings);
	/** Reverses the motor of a joint that has reached its limit (back-and-forth motion). */
	void checkJointLimits(const lang::String& name) { m_joints.checkLimits(name); }
	void destroyJoint(const lang::String& name);
	/** Drops the object's joints and timer links; the links' partners start counting down. */
	void removeJointsFromObject(const lang::String& name);

	// Bodies for a record (the fixture's user data); flags as the game table's.
	b2Body* createBox(ObjectRecord* record, float x, float y, float width, float height, float density, float friction,
		float restitution);
	b2Body* createCircle(
		ObjectRecord* record, float x, float y, float radius, float density, float friction, float restitution);
	/** Raises the script error of a polygon that the vertices cannot shape. */
	b2Body* createPolygon(ObjectRecord* record, const lang::String& name, float x, float y,
		const lang::Array<b2Vec2>& vertices, float density, float friction, float restitution);

	// ---- One object; a name that is not registered changes nothing (getters 0) ----

	void setMaterial(const lang::String& name, int material);
	/** The object shows the sprite or composite of that name. */
	void setSprite(const lang::String& name, const lang::String& sprite);
	/** The object is drawn with the sheet's image as its texture, when the sheet is loaded. */
	void setTexture(const lang::String& name, const lang::String& sheet);
	/** Looks every object's sprite and texture up again once the registry may have freed them. */
	void refreshDrawables();
	void setObjectParameter(const lang::String& name, float parameter, float value);
	void setCollisionEnabled(const lang::String& name, bool enabled);
	float getVelocity(const lang::String& name);
	float getAngularVelocity(const lang::String& name);
	void setVelocity(const lang::String& name, float vx, float vy);
	void setAngularVelocity(const lang::String& name, float w);
	void setSleeping(const lang::String& name, bool sleeping);
	/** Turns the object to the angle reduced into [0, 2 pi), in its body, table and poses. */
	void setRotation(const lang::String& name, float angle);
	void setPosition(const lang::String& name, float x, float y);
	void applyForce(const lang::String& name, const b2Vec2& force, const b2Vec2& point);
	void applyImpulse(const lang::String& name, const b2Vec2& impulse, const b2Vec2& point);
	float getAngle(const lang::String& name) const;
	/** The world point of a point in the object's frame ((0, 0) for no object). */
	b2Vec2 worldPoint(const lang::String& name, const b2Vec2& local) const;
	/** The point in the object's frame of a world point ((0, 0) for no object). */
	b2Vec2 localPoint(const lang::String& name, const b2Vec2& world) const;

	// ---- Switches and state ----

	void setPhysicsEnabled(bool on) { m_physicsEnabled = on; }
	bool isPhysicsEnabled() const { return m_physicsEnabled; }
	void setEditing(bool on) { m_editing = on; }
	bool isEditing() const { return m_editing; }
	/** True only while a level loads: the contact model then ignores every contact. */
	bool isLevelLoading() const { return m_levelLoading; }

	/** Marks a level loading for as long as it lives, so that no way out leaves the mark set. */
	class LevelLoading
	{
	public:
		explicit LevelLoading(GameWorld& world) : m_world(world) { m_world.m_levelLoading = true; }
		~LevelLoading() { m_world.m_levelLoading = false; }

	private:
		GameWorld& m_world;

		LevelLoading(const LevelLoading&) = delete;
		LevelLoading& operator=(const LevelLoading&) = delete;
	};

	/** The frame's level limits: objects left of left, right of right or above top are frozen. */
	void setLevelLimits(int left, int right, int top);
	float stepAccumulator() const { return m_stepAccumulator; }
	void resetStepAccumulator() { m_stepAccumulator = 0; }
	RollingSounds& rollingSounds() { return m_rollingSounds; }

	/** The script table "objects". */
	lua::LuaTable& objectsTable() { return m_objectsTable; }
	/** The block definitions, which level loading publishes as "blockTable". */
	lua::LuaTable& blockTable() { return m_blockTable; }
	/** The dead-block table of the contacts and countdowns (bound to the game table's "deadBlocks"). */
	lua::LuaTable& deadBlocks();
	/** Binds the dead-block table to the game table's current "deadBlocks" (level loading). */
	void bindDeadBlocks();

	/**
	 * Raises a script error naming the function when the physics world is locked (a script called
	 * from a contact callback inside a step): Box2D must not be changed then.
	 */
	void requireUnlocked(const char* function) const;

	// ---- Queries ----

	/** The bodies whose fixtures' bounding boxes overlap the box (none for a box Box2D cannot take). */
	lang::Array<b2Body*> bodiesInBox(const b2Vec2& point, const b2AABB& box) const;
	/** The moving bodies the ray crosses, in the order met (none for a ray Box2D cannot take). */
	lang::Array<b2Body*> bodiesOnRay(const b2Vec2& from, const b2Vec2& to) const;

private:
	lua::LuaObject& m_game;
	game::Resources* m_resources;
	b2World* m_world;
	lua::LuaTable m_objectsTable;
	lua::LuaTable m_blockTable;
	lua::LuaTable m_deadBlocks;

	// Physics objects (records owned here, bodies owned by m_world). m_objects changes only in
	// createObject, removeObject and destroyObjects, which mark m_recordOrder stale.
	ObjectTable m_objects;
	ZOrderTable m_zOrderLists;
	ObjectTable m_flyerCircles;
	ObjectTable m_creatures;
	Joints m_joints;
	RollingSounds m_rollingSounds;
	/** The registry's sprite generation at which the objects' drawables were looked up. */
	unsigned m_spriteGeneration;
	/** The sprite and sheet names asked for and not loaded that the debug log has told of. */
	game::UnknownNames m_unknownNames;

	/** The first error of a physics callback, rethrown once the step is over. */
	CallbackErrors m_callbackErrors;
	/** Passes over the registry now running; records removed meanwhile wait in m_retiredRecords. */
	int m_registryPasses = 0;
	lang::Array<ObjectRecord*> m_retiredRecords;
	/** The records the object pass visits, in registry order. */
	lang::Array<ObjectRecord*> m_passRecords;
	/** The records in the iteration order of m_objects, for the frame's walks; rebuilt when stale. */
	lang::Array<ObjectRecord*> m_recordOrder;
	bool m_recordOrderStale = true;
	/** A force was applied since the world's forces were last cleared (they are zero otherwise). */
	bool m_forcesApplied = false;
	float m_stepAccumulator = 0;
	int m_snapshotIndex = 0;
	float m_impactScale = 10.f;
	int m_levelLimits[3] = {0, 0, 0};
	bool m_physicsEnabled = false;
	bool m_levelLoading = false;
	bool m_editing = false;
	/** Records whose destruction countdown runs; the countdown pass does nothing without one. */
	int m_runningCountdowns = 0;

	void createWorld();
	/** Frees every record; the world's bodies go with the world. */
	void destroyObjects();
	/** The object shows the sprite or composite of that name (null when the registry has none). */
	void showSprite(ObjectRecord* record, const lang::String& name);
	/** The sprite or composite of a new object; function names the creating script function. */
	void chooseSprite(ObjectRecord* record, bool polygon, const char* function);
	/** Tells the debug log (when on) once per function and sprite that the object shows nothing. */
	void reportUnknownSprite(const char* function, const ObjectRecord& record, const lang::String& sprite);
	b2Body* createBody(ObjectRecord* record, float x, float y, const b2Shape& shape, bool isStatic, float density,
		float friction, float restitution);
	/** Refuses to make a body move when Box2D could not give it a valid mass. */
	void requireMovableShape(const lang::String& name, const b2Shape& shape, float density) const;

	/** The records in the iteration order of m_objects. */
	const lang::Array<ObjectRecord*>& recordsInOrder();

	/** Counts a pass over the registry that calls scripts; the last one to end frees the removed records. */
	class RegistryPass
	{
	public:
		explicit RegistryPass(GameWorld& world);
		~RegistryPass();

	private:
		GameWorld& m_world;
	};

	/** Frees a removed record now, or when the running registry passes end. */
	void retireRecord(ObjectRecord* record);

	/** How a frame's fixed steps ended: none was due, or the last one saves the poses or not. */
	enum LastStep
	{
		NO_STEP,
		STEP,
		STEP_WITH_SNAPSHOT
	};
	/**
	 * The fixed steps that the accumulated time allows, with "removeBlocks" after each. The walk
	 * after the last step (afterStep) is left to interpolatePoses, which runs next.
	 */
	LastStep runFixedSteps(float dt);
	/** After a step: the contacts' pending velocities, and the poses when snapshot is set. */
	void afterStep(bool snapshot);
	/** The walk after the last step, if any, and the drawn poses between the last two snapshots. */
	void interpolatePoses(LastStep lastStep);
	/** The destruction countdowns of the records whose timer link broke (only while one runs). */
	void runCountdowns(float dt);
	/** A destruction countdown of the record starts (or starts again) with the seconds. */
	void startCountdown(ObjectRecord& record, float seconds);
	/** The countdowns of the registered partners of the removal's timer links. */
	void startCountdowns(const Joints::Removal& removal);

	/** What the object pass found: the motion flags and the volumes of the rolling sounds. */
	struct ObjectPassResult
	{
		/** Something moves noticeably (not counting objects held by joints). */
		bool moving = false;
		/** Something is awake. */
		bool awake = false;
		/** Some block (not a flyer, not held by joints) moves at all. */
		bool movingAtAll = false;
		/** Wood, rock and light, 0 to 1. */
		float rollingVolumes[3] = {0, 0, 0};
	};

	/** The per-object rules: publishing, freezing, flipping, getting up, animation, wobble. */
	ObjectPassResult runObjectPass(float dt);
	/** Turns a creature that is getting up toward upright, and ends its righting. */
	void continueGettingUp(ObjectRecord& record, float dt);

	/** What the contact rules read and write of the game's tables. */
	ContactTables contactTables();
	// Contacts and the filter run inside b2World::Step.
	void BeginContact(b2Contact* contact) override;
	bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
	/** Box2D destroyed a joint with its body: no record may keep it. */
	void SayGoodbye(b2Joint* joint) override;
	/** Fixtures go with their bodies; the records are freed by removal. */
	void SayGoodbye(b2Fixture*) override {}
	// Contacts that end, and the solver's events, mean nothing to the game.
	void EndContact(b2Contact*) override {}
	void PreSolve(b2Contact*, const b2Manifold*) override {}
	void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

	GameWorld(const GameWorld&) = delete;
	GameWorld& operator=(const GameWorld&) = delete;
};

#endif
