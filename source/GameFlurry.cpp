/*
 * Forwards usage events to one client pointer shared by the whole program: the shorter overloads
 * build the parameters and end in the last one, which drops the event while no client is set.
 */
#include "GameFlurry.h"

namespace
{

AnalyticsClient* s_client = nullptr;

} // namespace

void GameFlurry::setClient(AnalyticsClient* client)
{
	s_client = client;
}

void GameFlurry::logEvent(const lang::String& name)
{
	logEvent(name, AnalyticsClient::Parameters());
}

void GameFlurry::logEvent(const lang::String& name, const lang::String& key, const lang::String& value)
{
	AnalyticsClient::Parameters parameters;
	parameters[key] = value;
	logEvent(name, parameters);
}

void GameFlurry::logEvent(const lang::String& name, const AnalyticsClient::Parameters& parameters)
{
	if (s_client != nullptr)
		s_client->logEvent(name, parameters);
}
