/*
 * Passes launch and foreground notices to a single prompt: the one installed through setPrompt, or
 * else a platform prompt built when first needed.
 */
#include <online/rating/GameAppirater.h>
#include <online/rating/GameAppiraterPrompt.h>
#include <lang/Debug.h>

namespace
{

GameAppiraterPrompt* s_prompt = nullptr;

GameAppiraterPrompt& prompt()
{
	if (s_prompt != nullptr)
		return *s_prompt;
	// The prompt copies the settings here, once, so settings installed after the first notice do
	// not reach it.
	static GameAppiraterPrompt platformPrompt(GameAppiraterSettings::current(), &GameAppiraterDialog::platformDialog());
	return platformPrompt;
}

} // namespace

void GameAppirater::appStarted()
{
	lang::Debug::printf("Rating prompt: application launched\n");
	prompt().appLaunched(true);
}

void GameAppirater::appBecameActive()
{
	lang::Debug::printf("Rating prompt: application entered the foreground\n");
	prompt().appEnteredForeground(true);
}

void GameAppirater::setPrompt(GameAppiraterPrompt* prompt) { s_prompt = prompt; }
