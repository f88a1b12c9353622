#ifndef LINUX_GAMEFLURRYLOCALCLIENT_H
#define LINUX_GAMEFLURRYLOCALCLIENT_H

#include <online/analytics/AnalyticsClient.h>
#include <deque>
#include <string>
#include <utility>
#include <vector>

/**
 * The analytics client of this platform. There is no analytics service here: nothing is sent
 * anywhere and nothing is written to disk. The client keeps the session's state and the most
 * recent events in memory only, so that the events can be inspected while the program runs.
 */
class GameFlurryLocalClient : public AnalyticsClient
{
public:
	/** How many of the latest events are kept; older ones are dropped. */
	enum
	{
		KEPT_EVENTS = 100
	};

	struct Event
	{
		std::string name;
		/** Parameter names and values, in the table's iteration order. */
		std::vector<std::pair<std::string, std::string>> parameters;
	};

	GameFlurryLocalClient();

	void startSession(const lang::String& apiKey) override;
	void setSessionReportsOnClose(bool enabled) override { m_reportsOnClose = enabled; }
	void setSessionReportsOnPause(bool enabled) override { m_reportsOnPause = enabled; }
	void logEvent(const lang::String& name, const Parameters& parameters) override;

	bool sessionStarted() const { return m_sessionStarted; }
	/** Whether the session was started with a key of the service's form (the key is not kept). */
	bool sessionKeyValid() const { return m_sessionKeyValid; }
	bool sessionReportsOnClose() const { return m_reportsOnClose; }
	bool sessionReportsOnPause() const { return m_reportsOnPause; }
	/** The latest events, oldest first. */
	const std::deque<Event>& events() const { return m_events; }
	/** Every event logged since the client was made, including dropped ones. */
	int eventCount() const { return m_eventCount; }

	/** A key of the service's form: 20 upper-case letters and digits. */
	static bool isValidKey(const lang::String& apiKey);

	/** The client that the game uses when no other is installed. */
	static GameFlurryLocalClient& platformClient();

private:
	bool m_sessionStarted;
	bool m_sessionKeyValid;
	bool m_reportsOnClose;
	bool m_reportsOnPause;
	std::deque<Event> m_events;
	int m_eventCount;
};

#endif
