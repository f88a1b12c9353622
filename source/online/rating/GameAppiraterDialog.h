#ifndef GAMEAPPIRATERDIALOG_H
#define GAMEAPPIRATERDIALOG_H

#include <lang/String.h>

/** The question the rating prompt puts to the user: rate now, never for this version, or later. */
class GameAppiraterDialog
{
public:
	enum Answer
	{
		/** The dialog could not be shown or was closed without a choice. */
		NO_ANSWER,
		RATE,
		DECLINE,
		REMIND_LATER
	};

	struct Texts
	{
		lang::String title;
		lang::String message;
		lang::String rateButton;
		lang::String declineButton;
		lang::String laterButton;
	};

	virtual ~GameAppiraterDialog() {}

	/** Shows the question and answers the user's choice. */
	virtual Answer ask(const Texts& texts) = 0;

	/** The platform's own dialog (a shared instance). */
	static GameAppiraterDialog& platformDialog();
};

#endif
