#ifndef FRAMEWORK_LINUX_SDLVIDEO_H
#define FRAMEWORK_LINUX_SDLVIDEO_H

#include <SDL.h>

namespace framework
{
namespace desktop
{

/**
 * Opens SDL's video, game controllers and sensors; the display and the GL library stay open until
 * the process ends (closing them unloads the driver, and windows may come and go). Without a
 * display (and no SDL video driver asked for by name) throws gr::GraphicsException with a message
 * that names --headless, before SDL looks for one.
 */
void openVideo();

/** A hidden window of width by height pixels, centred; throws when SDL cannot make it. */
SDL_Window* createHiddenWindow(const char* title, int width, int height, Uint32 flags);

} // desktop
} // framework

#endif
