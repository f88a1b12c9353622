/*
 * Keeps the replaceable service pointer: current() answers with the installed service, or with
 * platformService() while none is set, so setCurrent(nullptr) goes back to the platform's.
 */
#include "GameService.h"

const char* const GameService::Error::SERVICE_DOMAIN = "GameServiceErrorDomain";

namespace
{

GameService* s_service = nullptr;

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
