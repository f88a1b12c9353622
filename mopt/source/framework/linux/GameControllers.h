#ifndef FRAMEWORK_LINUX_GAMECONTROLLERS_H
#define FRAMEWORK_LINUX_GAMECONTROLLERS_H

#include <SDL.h>
#include <vector>

namespace framework
{
namespace desktop
{

/**
 * The game controllers the desktop opened (for their accelerometers): each is closed when it
 * is removed, and every one still open when this object goes.
 */
class GameControllers
{
public:
	GameControllers() = default;
	~GameControllers();

	/** Opens the controller at the device index and switches its accelerometer on, if it has one. */
	void open(int deviceIndex);
	/** Closes the controller with the joystick instance id, if it is one of ours. */
	void close(SDL_JoystickID instance);
	int count() const { return int(m_open.size()); }

private:
	std::vector<SDL_GameController*> m_open;

	GameControllers(const GameControllers&) = delete;
	GameControllers& operator=(const GameControllers&) = delete;
};

} // desktop
} // framework

#endif
