#include <audio/DeviceProbe.h>
#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>

int main(int argc, char** argv)
{
	// The search for a sound device runs beside the launch; the game's audio output takes it.
	return framework::desktop::runProgram(
		argc, argv, &framework::configure, &framework::init, &audio::startPlaybackDeviceProbe);
}
