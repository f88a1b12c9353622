#ifndef AUDIO_AUDIOSESSION_H
#define AUDIO_AUDIOSESSION_H

namespace audio
{

/**
 * The process's audio session: how the system should treat this program's sound. Desktop Linux
 * has no such service, so the session is kept as state that the outputs set and anyone may read.
 * Main thread only.
 */
class AudioSession
{
public:
	enum Category
	{
		CATEGORY_NONE = 0,
		CATEGORY_AMBIENT_SOUND = 1,
	};

	/** Sets the session up (again); harmless when done before. */
	static void initialize();
	static void setCategory(Category category);
	static void setActive(bool active);

	static bool isInitialized();
	static Category category();
	static bool isActive();
};

} // audio

#endif
