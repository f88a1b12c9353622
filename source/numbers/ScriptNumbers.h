#ifndef SCRIPTNUMBERS_H
#define SCRIPTNUMBERS_H

/**
 * How the game takes script numbers. Script numbers are outside input: they may be NaN, infinite
 * or far beyond what an int or the physics world can hold.
 */

/**
 * The largest coordinate, size or distance (physics units) that the physics world takes from
 * scripts: far beyond any level, and small enough that areas, masses and inertias stay finite.
 */
const float MAX_SCRIPT_LENGTH = 1.0e5f;

/**
 * The largest other physical amount (density, friction, restitution, velocity, force, impulse,
 * motor and spring setting) that the physics world takes from scripts.
 */
const float MAX_SCRIPT_AMOUNT = 1.0e6f;

/**
 * A script number as int, truncated toward zero. Values beyond the int range stop at its ends
 * and NaN gives 0, where a plain conversion would be undefined.
 */
int scriptInt(float value);

/** Whether value is a number (not NaN) no further than limit from zero. */
inline bool isWithin(float value, float limit) { return value >= -limit && value <= limit; }

/**
 * Raises a script error "{function}: {what} must be a number between -{limit} and {limit}, not
 * {value}" unless isWithin(value, limit).
 */
void requireWithin(const char* function, const char* what, float value, float limit);

/** Like requireWithin, for an amount that must also not be negative. */
void requireAmount(const char* function, const char* what, float value, float limit);

#endif
