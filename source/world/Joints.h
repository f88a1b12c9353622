#ifndef JOINTS_H
#define JOINTS_H

#include <objects/ObjectRecord.h>
#include <lua/LuaTable.h>
#include <lang/Array.h>
#include <lang/String.h>
#include <cstdint>

class b2Joint;
class b2World;
struct JointDescription;
struct JointSettings;

/** The record of one joint; frequency and dampingRatio keep a distance spring's settings. */
struct JointRecord
{
	lang::String name;
	lang::String end1;
	lang::String end2;
	/** The Box2D joint; null for a timer link. */
	b2Joint* joint = nullptr;
	int32_t coordType = 0;
	float frequency = 0;
	float dampingRatio = 0;
};

/**
 * The joints between physics objects: regular joints (a Box2D joint each) and timer links, each
 * with a record and the script table objects.joints[name]. The Box2D world, the registry and
 * "objects" are handed to each operation: the world owns them.
 */
class Joints
{
public:
	/** What removing an object's joints needs from the scripts' tables, read before anything changes. */
	struct Removal
	{
		/** A timer link's partner and the seconds of its countdown. */
		struct Countdown
		{
			lang::String partner;
			float seconds = 0;
		};

		/** objects.joints; read only when the object has joints. */
		lua::LuaTable joints;
		/** The names of the object's joints (timer links and regular joints). */
		lang::Array<lang::String> names;
		lang::Array<Countdown> countdowns;
	};

	/**
	 * Makes the joint of the description between registered objects, with its record and table.
	 * Refused (a script error) before anything changes: ends that are not registered or the same
	 * object, numbers Box2D cannot take, and limits out of order. Timer links are not checked.
	 */
	void create(
		const JointDescription& description, b2World* world, const ObjectTable& objects, lua::LuaTable& objectsTable);
	/** Changes the settings of the regular joint of that name (none: nothing), checked first. */
	void apply(const lang::String& name, const JointSettings& settings, lua::LuaTable& objectsTable);
	/** Reverses the motor of a joint that has reached its limit (back-and-forth motion). */
	void checkLimits(const lang::String& name);
	/** Destroys the joint of that name (a regular one first) and drops its table. */
	void destroy(const lang::String& name, b2World* world, lua::LuaTable& objectsTable);

	/**
	 * Reads what removing the object's joints (with its timer links when withTimers) needs; the
	 * scripts' tables raise their errors here, before anything is destroyed.
	 */
	Removal prepareRemoval(const lang::String& objectName, bool withTimers, lua::LuaTable& objectsTable) const;
	/**
	 * Drops the object's joints and their tables, and destroys the regular joints in world unless
	 * it is null (Box2D destroyed them with the body). Raises nothing. The partners' countdowns of
	 * the removal are the caller's to start, before this.
	 */
	void completeRemoval(const lang::String& objectName, const Removal& removal, bool withTimers, b2World* world);

	/** Box2D destroyed the joint with its body: its record goes. */
	void forget(b2Joint* joint);
	/** Whether a regular joint holds the object. */
	bool isJoined(const lang::String& name) const;
	/** Writes the world anchors of the regular joints (not the local ones) into their tables. */
	void publishAnchors(lua::LuaTable& objectsTable) const;
	/** Forgets every record (the Box2D joints went with their bodies). */
	void clear();

	/** Regular joints (Box2D joints) and timer links, in order of creation. */
	const lang::Array<JointRecord>& joints() const { return m_joints; }
	const lang::Array<JointRecord>& timerJoints() const { return m_timerJoints; }

private:
	lang::Array<JointRecord> m_joints;
	lang::Array<JointRecord> m_timerJoints;

	/** Checks a description's numbers before Box2D sees them. */
	static void checkNumbers(const JointDescription& description);
};

#endif
