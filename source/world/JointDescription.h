#ifndef JOINTDESCRIPTION_H
#define JOINTDESCRIPTION_H

#include <lang/String.h>
#include <cstdint>
#include <optional>

/**
 * A joint to make, as "createJoint" describes it: the kind, the names of the joint and of the two
 * objects it joins, where its anchors are, and the settings of its kind. Fields the kind does not
 * use are ignored (but checked). withDefaults gives each kind's settings when a description
 * leaves them out.
 */
struct JointDescription
{
	/** The joint kinds of a joint description's "type". */
	enum JointType
	{
		JOINT_DISTANCE = 1,
		JOINT_WELD = 2,
		JOINT_REVOLUTE = 3,
		JOINT_PRISMATIC = 4,
		/** A link without a Box2D joint: removing one end starts the other's destruction countdown. */
		JOINT_TIMER = 5,
	};

	/** How the anchor numbers are meant ("coordType"). */
	enum CoordType
	{
		/** Anchors at the bodies' centres. */
		COORDS_CENTRES = 0,
		/** Anchors given as world points. */
		COORDS_WORLD = 1,
		/** Anchors given in the bodies' own frames; the frame does not rewrite them. */
		COORDS_LOCAL = 2,
	};

	JointType type = JOINT_DISTANCE;
	lang::String name;
	lang::String end1;
	lang::String end2;
	int32_t coordType = COORDS_CENTRES;
	float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
	bool collideConnected = false;
	/** A distance joint's spring: frequency (Hz; 0 holds the length rigid) and damping ratio. */
	float frequency = 0;
	float dampingRatio = 0;
	/** Hinges and sliders: the motor, its speed and its largest torque (a force for sliders), the limits. */
	bool motor = false;
	float motorSpeed = 0;
	float maxTorque = 0;
	bool limit = false;
	float lowerLimit = 0;
	float upperLimit = 0;
	/** The motor reverses at the limits ("checkJointLimits"). */
	bool backAndForth = false;
	/** A slider's axis in world coordinates. */
	float worldAxisX = 0, worldAxisY = 0;
	/** A timer link: the seconds of the countdown it starts. */
	float destroyTimer = 0;

	/** A description of the kind with the kind's default settings, every other field zero. */
	static JointDescription withDefaults(JointType type);
	/** Whether the number is the code of a joint kind. */
	static bool isJointType(float number);
};

/** The settings "setJointParameters" changes on a joint; each one left empty stays as it is. */
struct JointSettings
{
	std::optional<bool> motor, limit;
	std::optional<float> motorSpeed, maxTorque, lowerLimit, upperLimit, frequency, dampingRatio;
};

#endif
