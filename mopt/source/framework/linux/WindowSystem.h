#ifndef FRAMEWORK_LINUX_WINDOWSYSTEM_H
#define FRAMEWORK_LINUX_WINDOWSYSTEM_H

struct SDL_Window;

namespace framework
{
namespace desktop
{

/**
 * Whether the window can be made to fill its display. On X11 a window manager does that, and
 * only one that says it offers full screen windows: without one SDL would take the window for
 * the display's size while it keeps its own. Other video drivers are taken at their word.
 */
bool canFillDisplay(SDL_Window* window);

/**
 * The size the display server has given the window, in the units of SDL's window size: on X11
 * asked of the server (SDL takes the sizes it asks for as granted), elsewhere SDL's own.
 */
void actualWindowSize(SDL_Window* window, int& width, int& height);

} // desktop
} // framework

#endif
