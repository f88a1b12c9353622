#ifndef GAMEFLURRY_H
#define GAMEFLURRY_H

#include "AnalyticsClient.h"

/** The game's usage events, passed on to the installed analytics client. Keeps no state of its own. */
class GameFlurry
{
public:
	/** The client that receives the events from now on (not owned; null drops them). */
	static void setClient(AnalyticsClient* client);

	static void logEvent(const lang::String& name);
	static void logEvent(const lang::String& name, const lang::String& key, const lang::String& value);
	static void logEvent(const lang::String& name, const AnalyticsClient::Parameters& parameters);
};

#endif
