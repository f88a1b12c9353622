#ifndef LINUX_GAMESERVICESDLWINDOW_H
#define LINUX_GAMESERVICESDLWINDOW_H

#include <online/leaderboards/linux/LocalGameServiceWindow.h>

/**
 * The local game service's window as a desktop message box over the game's window. Shown only
 * while the game has a real window: without one (no video, or the offscreen and dummy drivers)
 * there is no one to show it to. The box is modal: nothing else runs until it is closed.
 */
class GameServiceSdlWindow : public LocalGameServiceWindow
{
public:
	bool show(const lang::String& title, const lang::String& text, const lang::String& button) override;
};

#endif
