#ifndef PF_LINUX_MPVMOVIEPLAYER_H
#define PF_LINUX_MPVMOVIEPLAYER_H

#include <pf/MoviePlayer.h>
#include <string>
#include <vector>
#include <sys/types.h>

namespace pf
{

/**
 * Full-screen playback by the mpv player, run as a child process (full screen, picture kept
 * whole, no on-screen controls; the user ends it with the player's quit key or by closing it).
 * The child's exit is the end of playback. When the player cannot be started, playback ends at
 * once; either way the notice reaches the listener on the main thread between frames, after the
 * call that started it has returned.
 */
class MpvMoviePlayer : public MoviePlayer
{
public:
	explicit MpvMoviePlayer(const lang::String& path, const std::string& program = "mpv");
	~MpvMoviePlayer() override;

	void setListener(MoviePlayerListener* listener) override { m_listener = listener; }
	void present() override;
	void dismiss() override;

	/** The player's arguments for a file. */
	static std::vector<std::string> arguments(const lang::String& path);

	/** Whether the child was started (false before present and when it could not start). */
	bool started() const { return m_pid > 0; }

private:
	std::string m_program;
	lang::String m_path;
	MoviePlayerListener* m_listener;
	pid_t m_pid;
	int m_id;
	bool m_presented;

	static void finished(int id);
};

} // pf

#endif
