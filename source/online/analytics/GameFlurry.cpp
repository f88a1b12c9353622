/*
 * Passes session starts and usage events to the analytics client, looked up anew on each call,
 * with the shorter logEvent forms funnelling into the one that takes a table.
 */
#include <online/analytics/GameFlurry.h>
#include <lang/Debug.h>
#include <lang/HashtableIterator.h>

namespace
{

AnalyticsClient* s_client = nullptr;

} // namespace

void GameFlurry::setClient(AnalyticsClient* client) { s_client = client; }

AnalyticsClient* GameFlurry::client() { return s_client != nullptr ? s_client : &AnalyticsClient::platformClient(); }

void GameFlurry::startSession(const char* key)
{
	lang::Debug::printf("Starting analytics session\n");
	AnalyticsClient* c = client();
	// A null key becomes an empty string, so the client still gets its start call.
	c->startSession(lang::String(key != nullptr ? key : ""));
	c->setSessionReportsOnClose(false);
	c->setSessionReportsOnPause(false);
}

void GameFlurry::endSession() {}

void GameFlurry::logEvent(const lang::String& name) { logEvent(name, AnalyticsClient::Parameters()); }

void GameFlurry::logEvent(const lang::String& name, const lang::String& key, const lang::String& value)
{
	AnalyticsClient::Parameters parameters;
	parameters[key] = value;
	logEvent(name, parameters);
}

void GameFlurry::logEvent(const lang::String& name, const AnalyticsClient::Parameters& parameters)
{
	// The service takes every text as a C string: each ends at its first zero byte.
	AnalyticsClient::Parameters texts;
	// Keys that differ only after a zero byte collapse into one entry here, and the one iterated
	// last supplies the value.
	for (lang::HashtableIterator<lang::String, lang::String> it(parameters); it.valid(); it.next())
		texts[lang::String(it.key().c_str())] = lang::String(it.value().c_str());
	client()->logEvent(lang::String(name.c_str()), texts);
}
