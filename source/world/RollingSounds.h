#ifndef ROLLINGSOUNDS_H
#define ROLLINGSOUNDS_H

namespace game
{
class Resources;
}

/**
 * The rolling sounds of circles of wood, rock and light: each loops while some circle of its
 * material rolls, as loud as the loudest of them, and stops when none does.
 */
class RollingSounds
{
public:
	/** Plays through the resources' audio output; null resources play nothing. */
	explicit RollingSounds(game::Resources* resources) : m_resources(resources) {}

	/** Each sound at its volume (wood, rock, light; 0 to 1), stopped at 0. */
	void play(const float volumes[3]);
	/** Stops the three sounds. */
	void stop();
	/** Forgets the clips playing (a level loads): the next play starts them anew. */
	void forgetClips();

private:
	game::Resources* m_resources;
	int m_rollingClips[3] = {-1, -1, -1};
};

/**
 * The loudness of a rolling circle's sound, 0 to 1: radius times mass times angular speed, scaled
 * so that a circle of radius 1 and mass 10 turning at 20 rad/s plays at half volume.
 */
float rollingVolume(float radius, float mass, float angularSpeed);

#endif
