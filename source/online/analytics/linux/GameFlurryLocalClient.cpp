/*
 * Records analytics calls in memory: a session start leaves only flags, and events are copied into
 * a bounded queue beside a running total.
 */
#include <online/analytics/linux/GameFlurryLocalClient.h>
#include <lang/HashtableIterator.h>

GameFlurryLocalClient::GameFlurryLocalClient() :
	m_sessionStarted(false), m_sessionKeyValid(false), m_reportsOnClose(true), m_reportsOnPause(true), m_eventCount(0)
{
}

void GameFlurryLocalClient::startSession(const lang::String& apiKey)
{
	m_sessionStarted = true;
	// Only the verdict is stored, and a second start overwrites the earlier one.
	m_sessionKeyValid = isValidKey(apiKey);
}

void GameFlurryLocalClient::logEvent(const lang::String& name, const Parameters& parameters)
{
	Event event;
	event.name = name.c_str();
	for (lang::HashtableIterator<lang::String, lang::String> it(parameters); it.valid(); it.next())
		event.parameters.push_back(std::make_pair(std::string(it.key().c_str()), std::string(it.value().c_str())));
	m_events.push_back(event);
	// Trimming after the push keeps the queue at its limit: the 101st event pushes out the first,
	// while the total goes on to 101.
	if (m_events.size() > KEPT_EVENTS)
		m_events.pop_front();
	++m_eventCount;
}

bool GameFlurryLocalClient::isValidKey(const lang::String& apiKey)
{
	if (apiKey.length() != 20)
		return false;
	for (int i = 0; i < apiKey.length(); ++i)
	{
		const char c = apiKey[i];
		if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
			return false;
	}
	return true;
}

GameFlurryLocalClient& GameFlurryLocalClient::platformClient()
{
	static GameFlurryLocalClient client;
	return client;
}

AnalyticsClient& AnalyticsClient::platformClient() { return GameFlurryLocalClient::platformClient(); }
