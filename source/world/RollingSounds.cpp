#include <world/RollingSounds.h>
#include <audio/AudioOutput.h>
#include <game/Resources.h>

namespace
{

/** The rolling sounds of wood, rock and light circles, in the order of their materials. */
const char* const s_rollingSounds[3] = {"wood_rolling", "rock_rolling", "light_rolling"};
/** They loop on this clip group. */
const int s_rollingTrack = 2;
/** The volume per unit of radius times mass times angular speed. */
const float s_volumePerUnit = 0.0025f;

} // namespace

float rollingVolume(float radius, float mass, float angularSpeed)
{
	const float volume = radius * mass * s_volumePerUnit * angularSpeed;
	return volume > 1.f ? 1.f : volume;
}

void RollingSounds::stop()
{
	// Without an audio output nothing plays, and there is nothing to stop.
	if (m_resources == nullptr || m_resources->getAudioOutput() == nullptr)
		return;
	for (const char* name : s_rollingSounds)
		m_resources->stopAudio(name);
}

void RollingSounds::play(const float volumes[3])
{
	if (m_resources == nullptr)
		return;
	for (int i = 0; i < 3; ++i)
	{
		const char* name = s_rollingSounds[i];
		if (volumes[i] <= 0)
		{
			if (m_resources->getAudioOutput() != nullptr)
				m_resources->stopAudio(name);
		}
		else if (!m_resources->isAudioPlaying(name))
		{
			// A clip that is not registered answers -1 and is tried again next frame.
			m_rollingClips[i] = m_resources->playAudio(name, volumes[i], true, s_rollingTrack);
		}
		else
		{
			m_resources->getAudioOutput()->setClipVolume(m_rollingClips[i], volumes[i]);
		}
	}
}

void RollingSounds::forgetClips()
{
	for (int& id : m_rollingClips)
		id = -1;
}
