/*
 * Owns the SDL handles of the opened controllers in m_open, one reference to each. open adds a
 * handle, close drops the one with a given instance id, and the destructor releases what is left.
 */
#include "GameControllers.h"

namespace framework
{
namespace desktop
{

GameControllers::~GameControllers()
{
	for (SDL_GameController* pad : m_open)
		SDL_GameControllerClose(pad);
}

void GameControllers::open(int deviceIndex)
{
	SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
	if (pad == nullptr)
		return;
	// Opening one twice only counts up SDL's reference: keep one of ours per controller.
	for (SDL_GameController* open : m_open)
	{
		if (open == pad)
		{
			SDL_GameControllerClose(pad);
			return;
		}
	}
	m_open.push_back(pad);
	if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
		SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
}

void GameControllers::close(SDL_JoystickID instance)
{
	for (size_t i = 0; i < m_open.size(); ++i)
	{
		// Device indices, which open takes, shift as controllers come and go; the instance id
		// stays with one.
		if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_open[i])) == instance)
		{
			SDL_GameControllerClose(m_open[i]);
			m_open.erase(m_open.begin() + long(i));
			return;
		}
	}
}

} // desktop
} // framework
