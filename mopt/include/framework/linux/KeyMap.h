#ifndef FRAMEWORK_LINUX_KEYMAP_H
#define FRAMEWORK_LINUX_KEYMAP_H

#include <framework/App.h>

namespace framework
{
namespace desktop
{

/** The application key of an SDL key code, or KEY_NONE. Escape is the back key; + and - the volume keys. */
App::KeyType keyFromSdl(int sdlKeycode);

/** The key whose name (as App::toString gives it) is `name` in any case, or KEY_NONE. */
App::KeyType keyFromName(const char* name);

/**
 * The key a scripted key name presses: as keyFromName, except that the names of keys on the
 * keyboard act as those keys do (ESCAPE is the back key, ADD and SUBTRACT the volume keys).
 */
App::KeyType keyFromScriptName(const char* name);

} // desktop
} // framework

#endif
