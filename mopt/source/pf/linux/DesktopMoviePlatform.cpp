/*
 * Supplies the movie player, the screen orientation and the status bar control that movie playback
 * asks its platform for. The orientation and the bar go through the current AppController, looked
 * up afresh on each call, so both calls cope with a controller that is not there yet.
 */
#include <framework/AppController.h>
#include <framework/ShellHost.h>
#include <pf/MoviePlayer.h>
#include <pf/linux/MpvMoviePlayer.h>

namespace pf
{

namespace
{

/** The desktop's video: mpv for the picture, the shell for the orientation and its bars. */
class DesktopMoviePlatform : public MoviePlatform
{
public:
	lang::Ptr<MoviePlayer> createPlayer(const lang::String& path) override
	{
		return lang::Ptr<MoviePlayer>(new MpvMoviePlayer(path));
	}

	int contextOrientation() override
	{
		// Gives -1 when there is no controller or context to ask.
		framework::AppController* controller = framework::AppController::current();
		if (controller == nullptr || controller->context() == nullptr)
			return -1;
		return int(controller->context()->orientation());
	}

	void setStatusBarOrientation(int orientation) override
	{
		framework::AppController* controller = framework::AppController::current();
		if (controller != nullptr && controller->host() != nullptr)
			controller->host()->setStatusBarOrientation(orientation);
	}
};

MoviePlatform* s_platform = nullptr;

} // namespace

MoviePlatform* MoviePlatform::current()
{
	static DesktopMoviePlatform s_desktop;
	return s_platform != nullptr ? s_platform : &s_desktop;
}

// Passing null brings the built-in desktop platform back; the pointer is kept, not owned.
void MoviePlatform::setCurrent(MoviePlatform* platform) { s_platform = platform; }

} // pf
