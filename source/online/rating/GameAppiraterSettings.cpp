/*
 * Holds the one set of rating settings shared by the program and builds the store page's address
 * from it.
 */
#include <online/rating/GameAppiraterSettings.h>
#include <cstring>
#include <string>

const char* const GameAppiraterSettings::APP_ID_PLACEHOLDER = "APP_ID";

namespace
{

GameAppiraterSettings& installedSettings()
{
	static GameAppiraterSettings settings;
	return settings;
}

} // namespace

GameAppiraterSettings::GameAppiraterSettings() : appName("mopt"), multitasking(true) {}

lang::String GameAppiraterSettings::storePageUrl() const
{
	std::string url = storeUrlTemplate.c_str();
	const std::string id = appId.c_str();
	const size_t placeholderLength = std::strlen(APP_ID_PLACEHOLDER);
	// The search resumes behind the inserted identifier, so an identifier that itself contains the
	// placeholder is not replaced again and the loop ends.
	for (size_t at = url.find(APP_ID_PLACEHOLDER); at != std::string::npos;
		 at = url.find(APP_ID_PLACEHOLDER, at + id.size()))
		url.replace(at, placeholderLength, id);
	return lang::String(url.c_str());
}

const GameAppiraterSettings& GameAppiraterSettings::current() { return installedSettings(); }

void GameAppiraterSettings::set(const GameAppiraterSettings& settings) { installedSettings() = settings; }
