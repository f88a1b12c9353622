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
	typedef lang::Hashtable<lang::String, lang::String, lang::Hash<lang::String> > Parameters;

	virtual ~AnalyticsClient() {}

	/** One named event with its string parameters (empty for an event without any). */
	virtual void logEvent(const lang::String& name, const Parameters& parameters) = 0;
};

#endif
