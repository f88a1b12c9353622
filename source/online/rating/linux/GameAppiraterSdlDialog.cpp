/*
 * Shows the rating question through SDL's message box and translates the pressed button into an
 * Answer. Whatever prevents a choice, from missing video to a failed call, ends as NO_ANSWER,
 * which leaves the prompt's record unchanged.
 */
#include <online/rating/linux/GameAppiraterSdlDialog.h>
#include <SDL.h>
#include <cstring>

GameAppiraterDialog::Answer GameAppiraterSdlDialog::ask(const Texts& texts)
{
	if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
		return NO_ANSWER;
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)
		return NO_ANSWER;

	// The button identifiers are the Answer values themselves, so the switch below can compare
	// them directly.
	const SDL_MessageBoxButtonData buttons[] = {
		{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, REMIND_LATER, texts.laterButton.c_str()},
		{0, DECLINE, texts.declineButton.c_str()},
		{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, RATE, texts.rateButton.c_str()},
	};
	SDL_MessageBoxData box;
	std::memset(&box, 0, sizeof(box));
	box.flags = SDL_MESSAGEBOX_INFORMATION;
	box.window = SDL_GL_GetCurrentWindow();
	box.title = texts.title.c_str();
	box.message = texts.message.c_str();
	box.numbuttons = int(sizeof(buttons) / sizeof(buttons[0]));
	box.buttons = buttons;

	// SDL reports -1 when the box is closed without a button, which falls to the default case.
	int chosen = -1;
	if (SDL_ShowMessageBox(&box, &chosen) != 0)
		return NO_ANSWER;
	switch (chosen)
	{
	case RATE: return RATE;
	case DECLINE: return DECLINE;
	case REMIND_LATER: return REMIND_LATER;
	default: return NO_ANSWER;
	}
}

GameAppiraterDialog& GameAppiraterDialog::platformDialog()
{
	static GameAppiraterSdlDialog dialog;
	return dialog;
}
