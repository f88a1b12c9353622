#ifndef SCRIPT_APPACCESS_H
#define SCRIPT_APPACCESS_H

#include <script/GameAppState.h>
#include <framework/App.h>
#include <framework/OSInterface.h>

/** The application's zoom and audio state, or null when the application keeps none. */
inline GameAppState* appStateOf(framework::App* app)
{
	GameAppStateOwner* owner = dynamic_cast<GameAppStateOwner*>(app);
	return owner != nullptr ? &owner->gameAppState() : nullptr;
}

/** The window and process services of the application, or null without one. */
inline framework::OSInterface* osOf(framework::App* app) { return app != nullptr ? app->osInterface() : nullptr; }

#endif
