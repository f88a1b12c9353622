#ifndef GAMEAPPIRATERSETTINGS_H
#define GAMEAPPIRATERSETTINGS_H

#include <lang/String.h>

/**
 * What the rating prompt needs to know about the game and its store page, as a setting of the
 * build. The start-up installs the values it was given with set() before the application is
 * launched. Without a store page the prompt never asks: there is nowhere to rate.
 */
class GameAppiraterSettings
{
public:
	/** The text in the store-page template that the game's store identifier replaces. */
	static const char* const APP_ID_PLACEHOLDER;

	/** The game's name in the prompt's texts. */
	lang::String appName;
	/** The game's identifier in the store. */
	lang::String appId;
	/** The version being rated; a new version starts counting afresh. */
	lang::String version;
	/** The store page's address with APP_ID_PLACEHOLDER where the identifier goes; empty for none. */
	lang::String storeUrlTemplate;
	/**
	 * True where the application keeps running in the background (the desktop): then only returns
	 * to the foreground count as uses; otherwise every launch counts as one.
	 */
	bool multitasking;

	GameAppiraterSettings();

	/** The template with every placeholder replaced by the identifier. */
	lang::String storePageUrl() const;

	/** The settings in force. */
	static const GameAppiraterSettings& current();
	/** Installs the settings for prompts made from now on. */
	static void set(const GameAppiraterSettings& settings);
};

#endif
