#include <audio/DeviceProbe.h>
#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/LaunchHeap.h>

namespace
{

// The program's own launch: its heap is prepared (before the launch allocates its pictures and
// buffers; the desktop ends it at the first frame), and the search for a sound device runs beside
// it (the game's audio output takes what it found).
void beforeLaunch()
{
	framework::desktop::beginLaunchHeap();
	audio::startPlaybackDeviceProbe();
}

} // namespace

int main(int argc, char** argv)
{
	return framework::desktop::runProgram(argc, argv, &framework::configure, &framework::init, &beforeLaunch);
}
