#ifndef GAMEAPPIRATER_H
#define GAMEAPPIRATER_H

class GameAppiraterPrompt;

/**
 * Tells the rating prompt of each launch and each return to the foreground; the prompt decides
 * by itself whether to ask the user for a rating. Keeps no state of its own.
 */
class GameAppirater
{
public:
	/** The application was launched: called once at the end of start-up. */
	static void appStarted();

	/** The application came to the foreground: called at each activation. */
	static void appBecameActive();

	/**
	 * The prompt that receives the notices from now on (not owned); null restores the platform's
	 * own, which is made at its first notice from the settings then in force.
	 */
	static void setPrompt(GameAppiraterPrompt* prompt);
};

#endif
