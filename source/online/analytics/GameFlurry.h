#ifndef GAMEFLURRY_H
#define GAMEFLURRY_H

#include <online/analytics/AnalyticsClient.h>

/**
 * The game's usage events, passed on to the analytics client in use: the one installed with
 * setClient, else the platform's own. Keeps no state of its own and reports nothing back.
 */
class GameFlurry
{
public:
	/** The client that receives the events from now on (not owned); null restores the platform's own. */
	static void setClient(AnalyticsClient* client);

	/** The client in use. */
	static AnalyticsClient* client();

	/**
	 * Starts the session with the API key, with the session reports on close and on pause switched
	 * off. Writes a debug-log line that announces the start; the key itself is never logged.
	 */
	static void startSession(const char* key);

	/** Does nothing: the session ends with the process. */
	static void endSession();

	static void logEvent(const lang::String& name);
	static void logEvent(const lang::String& name, const lang::String& key, const lang::String& value);
	static void logEvent(const lang::String& name, const AnalyticsClient::Parameters& parameters);
};

#endif
