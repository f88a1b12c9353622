#ifndef LINUX_GAMEAPPIRATERSDLDIALOG_H
#define LINUX_GAMEAPPIRATERSDLDIALOG_H

#include <online/rating/GameAppiraterDialog.h>

/**
 * The rating question as a desktop message box with three buttons (Escape means "later").
 * Shown only while the game has a real window: without one (no video, or the headless and
 * dummy drivers) there is no one to ask and the answer is NO_ANSWER. The box is modal: the
 * frames wait until the user has chosen.
 */
class GameAppiraterSdlDialog : public GameAppiraterDialog
{
public:
	Answer ask(const Texts& texts) override;
};

#endif
