#ifndef GAMEAPPIRATERPROMPT_H
#define GAMEAPPIRATERPROMPT_H

#include <online/rating/GameAppiraterDialog.h>
#include <online/rating/GameAppiraterSettings.h>
#include <online/rating/GameAppiraterState.h>
#include <cstdint>

/**
 * The rating prompt. It counts the uses of the current version and, once the game has been used
 * long and often enough, asks the user to rate it: "Rate Now" opens the store page, declining
 * ends the questions for this version, "Remind me later" asks again a day later at the earliest.
 * Its state lives in the application-data folder (GameAppiraterState). Main thread only.
 */
class GameAppiraterPrompt
{
public:
	enum
	{
		/** Days since the version's first use before the first question. */
		DAYS_UNTIL_PROMPT = 3,
		/** The version must have been used more often than this. */
		USES_UNTIL_PROMPT = 20,
		/** Days after "Remind me later" before the next question. */
		DAYS_BEFORE_REMINDING = 1,
		SECONDS_PER_DAY = 24 * 60 * 60
	};

	/** The current time in seconds since the Unix epoch. */
	typedef int64_t (*Clock)();

	/** A prompt that asks through the dialog (not owned) and reads the time from the clock. */
	GameAppiraterPrompt(const GameAppiraterSettings& settings, GameAppiraterDialog* dialog, Clock clock = systemClock);

	/** The application was launched; a use only on a platform without multitasking. */
	void appLaunched(bool canPrompt);

	/** The application came to the foreground; a use on a platform with multitasking. */
	void appEnteredForeground(bool canPrompt);

	/** Whether the record calls for a question at the time now. */
	static bool shouldAsk(const GameAppiraterState& state, int64_t now);

	/** The texts of the question. */
	GameAppiraterDialog::Texts texts() const;

	static int64_t systemClock();

private:
	GameAppiraterSettings m_settings;
	GameAppiraterDialog* m_dialog;
	Clock m_clock;

	void notice(bool countsAsUse, bool canPrompt);
	void ask(GameAppiraterState& state, int64_t now);
};

#endif
