#ifndef ANALYTICSCLIENT_H
#define ANALYTICSCLIENT_H

#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/String.h>

/**
 * The outside service that usage events go to. GameFlurry hands every event to the client that
 * is installed; with none installed the events are dropped.
 */
class AnalyticsClient
{
public:
	typedef lang::Hashtable<lang::String, lang::String, lang::Hash<lang::String>> Parameters;

	virtual ~AnalyticsClient() {}

	/** Starts the usage session under the service's API key. The key must never be logged. */
	virtual void startSession(const lang::String& apiKey) { (void)apiKey; }
	/** Whether the service reports the session when the application closes. */
	virtual void setSessionReportsOnClose(bool enabled) { (void)enabled; }
	/** Whether the service reports the session when the application goes to the background. */
	virtual void setSessionReportsOnPause(bool enabled) { (void)enabled; }

	/** One named event with its string parameters (empty for an event without any). */
	virtual void logEvent(const lang::String& name, const Parameters& parameters) = 0;

	/** The platform's own client, which GameFlurry uses while no other is installed. */
	static AnalyticsClient& platformClient();
};

#endif
