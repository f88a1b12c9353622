#ifndef TRAJECTORIES_H
#define TRAJECTORIES_H

#include <lang/Array.h>
#include <math/float2.h>

namespace game
{
class Resources;
}

/**
 * The trails of the last two flights: each flight has three lists of dots and three lists of
 * puffs, in world pixels. Starting a flight switches to the other group of lists and empties it,
 * so the previous flight's trail stays until the flight after the next one starts.
 */
class Trajectories
{
public:
	enum
	{
		/** Lists per flight; scripts address them as 1 to 3. */
		LISTS_PER_GROUP = 3,
		/** Both flights' lists together. */
		LISTS = 6
	};

	Trajectories();

	/** Switches to the other group (bases 0, 3, 0, ...) and empties its dots and puffs. */
	void startNew();

	/**
	 * Appends a dot (or a puff) to list which of the current flight; which is truncated and must
	 * be 1, 2 or 3, else nothing is added and a debug-log line names the script function.
	 */
	void addPoint(float which, float x, float y);
	void addPuff(float which, float x, float y);

	/** Empties all twelve lists; the current group stays (level loading). */
	void clear();

	/**
	 * Draws both groups, list by list: the dots of a list cycling the three trail sprites from the
	 * first, then its puffs, each centred on its point by the sprite's pivot, under the context's
	 * render state as the caller set it.
	 */
	void draw(game::Resources* resources) const;

	int base() const { return m_trajectoryBase; }
	const lang::Array<math::float2>& points(int list) const { return m_trajectoryPoints[list]; }
	const lang::Array<math::float2>& puffs(int list) const { return m_trajectoryPuffs[list]; }

private:
	lang::Array<math::float2> m_trajectoryPoints[LISTS];
	lang::Array<math::float2> m_trajectoryPuffs[LISTS];
	int m_trajectoryBase;

	/**
	 * The list of the current group that which names; -1 for which outside 1 to 3 (the call is
	 * ignored, which a debug-log line naming the function says).
	 */
	int listOf(float which, const char* function) const;
};

#endif
