/*
 * Shows a title, a text and one button in SDL's modal message box, but only when SDL's video runs
 * on a driver with a real screen. It also supplies the shared window that the local service uses
 * when it is given none.
 */
#include <online/leaderboards/linux/GameServiceSdlWindow.h>
#include <SDL.h>
#include <cstring>

bool GameServiceSdlWindow::show(const lang::String& title, const lang::String& text, const lang::String& button)
{
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
		return false;
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
		return false;

	const SDL_MessageBoxButtonData buttons[] = {
		{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, button.c_str()},
	};
	SDL_MessageBoxData box;
	std::memset(&box, 0, sizeof(box));
	box.flags = SDL_MESSAGEBOX_INFORMATION;
	box.window = SDL_GL_GetCurrentWindow();
	box.title = title.c_str();
	box.message = text.c_str();
	box.numbuttons = 1;
	box.buttons = buttons;
	int chosen = -1;
	// SDL answers 0 on success; the button that closed the box is not looked at.
	return SDL_ShowMessageBox(&box, &chosen) == 0;
}

LocalGameServiceWindow& LocalGameServiceWindow::platformWindow()
{
	static GameServiceSdlWindow window;
	return window;
}
