/*
 * Selects the service in use and ends the platform's own one when its last holder goes.
 */
#include <online/leaderboards/GameService.h>
#include <memory>

const char* const GameService::Error::SERVICE_DOMAIN = "GameServiceErrorDomain";

namespace
{

GameService* s_service = nullptr;
std::unique_ptr<GameService> s_platformService;
int s_platformServiceHolders = 0;

} // namespace

GameService::Error GameService::Error::service(int code, const lang::String& description)
{
	Error error;
	error.domain = SERVICE_DOMAIN;
	error.code = code;
	error.description = description;
	return error;
}

GameService& GameService::current() { return s_service != nullptr ? *s_service : platformService(); }

void GameService::setCurrent(GameService* service) { s_service = service; }

GameService& GameService::platformService()
{
	if (!s_platformService)
		s_platformService.reset(makePlatformService());
	return *s_platformService;
}

// The members' order matters: current() may create the platform's service, which the comparison
// then reads. An installed service compares unequal, so it is neither counted nor deleted.
GameService::Holder::Holder() : m_service(&current()), m_holdsPlatformService(m_service == s_platformService.get())
{
	if (m_holdsPlatformService)
		++s_platformServiceHolders;
}

GameService::Holder::~Holder()
{
	// With two holders the count falls from 2 to 1 and then 0, and only the last step destroys the
	// service.
	if (m_holdsPlatformService && --s_platformServiceHolders == 0)
		s_platformService.reset();
}
