#ifndef LINUX_LOCALGAMESERVICEWINDOW_H
#define LINUX_LOCALGAMESERVICEWINDOW_H

#include <lang/String.h>

/** Where the local game service shows its views and alerts: a modal window with one button. */
class LocalGameServiceWindow
{
public:
	virtual ~LocalGameServiceWindow() {}

	/**
	 * Shows the text under the title until the user presses the button (or closes the window);
	 * false when there is no screen to show it on.
	 */
	virtual bool show(const lang::String& title, const lang::String& text, const lang::String& button) = 0;

	/** The platform's own window (a shared instance). */
	static LocalGameServiceWindow& platformWindow();
};

#endif
