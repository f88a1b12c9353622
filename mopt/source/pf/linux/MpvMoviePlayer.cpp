#include <framework/MainQueue.h>
#include <pf/linux/ChildProcess.h>
#include <pf/linux/MpvMoviePlayer.h>
#include <map>

namespace pf
{

namespace
{

// Players whose end may still arrive, by id; main thread only. The child's watcher thread knows
// only the id, so a player that is gone by then is simply not found.
std::map<int, MpvMoviePlayer*> s_players;
int s_nextId = 1;

} // namespace

MpvMoviePlayer::MpvMoviePlayer(const lang::String& path, const std::string& program) :
	m_program(program), m_path(path), m_listener(nullptr), m_pid(-1), m_id(s_nextId++), m_presented(false)
{
}

MpvMoviePlayer::~MpvMoviePlayer() { s_players.erase(m_id); }

std::vector<std::string> MpvMoviePlayer::arguments(const lang::String& path)
{
	// "--" ends the options: a path is never read as one, whatever it begins with.
	return {"--fs", "--no-osc", "--osd-level=0", "--keepaspect=yes", "--no-terminal", "--",
		std::string(path.c_str(), size_t(path.length()))};
}

void MpvMoviePlayer::present()
{
	if (m_presented)
		return;
	m_presented = true;
	s_players[m_id] = this;
	const int id = m_id;
	m_pid = ChildProcess::spawn(m_program, arguments(m_path));
	if (m_pid < 0)
	{
		// No player: the playback is over at once, told after this call returns.
		framework::MainQueue::post([id]() { finished(id); });
		return;
	}
	// A player left on the screen when the game ends goes with it.
	ChildProcess::watch(
		m_pid, [id](int) { framework::MainQueue::post([id]() { finished(id); }); }, true);
}

void MpvMoviePlayer::dismiss()
{
	// The end notice is the only way to the end here: the child has exited already.
	s_players.erase(m_id);
}

void MpvMoviePlayer::finished(int id)
{
	const auto it = s_players.find(id);
	if (it == s_players.end())
		return;
	MpvMoviePlayer* player = it->second;
	s_players.erase(it);
	if (player->m_listener != nullptr)
		player->m_listener->playbackDidFinish();
}

} // pf
