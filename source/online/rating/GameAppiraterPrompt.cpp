/*
 * Turns launch and foreground notices into a saved count of uses and, when one is due, into a
 * question to the user. Each notice loads the record, replaces it if the version changed, counts
 * the use and saves before it may ask. The answer then goes into the same record and is saved
 * again, which is what silences or delays later questions.
 */
#include <online/rating/GameAppiraterPrompt.h>
#include <lang/Ptr.h>
#include <lang/System.h>
#include <pf/Launcher.h>
#include <cstdint>

GameAppiraterPrompt::GameAppiraterPrompt(
	const GameAppiraterSettings& settings, GameAppiraterDialog* dialog, Clock clock) :
	m_settings(settings), m_dialog(dialog), m_clock(clock)
{
}

void GameAppiraterPrompt::appLaunched(bool canPrompt) { notice(!m_settings.multitasking, canPrompt); }

void GameAppiraterPrompt::appEnteredForeground(bool canPrompt) { notice(m_settings.multitasking, canPrompt); }

bool GameAppiraterPrompt::shouldAsk(const GameAppiraterState& state, int64_t now)
{
	if (state.rated || state.declined)
		return false;
	// A clock set back before the first use or the reminder counts as no time passed.
	if (state.firstUseTime <= 0 || now - state.firstUseTime < int64_t(DAYS_UNTIL_PROMPT) * SECONDS_PER_DAY)
		return false;
	// The 20th use does not ask yet; the 21st is the first that can.
	if (state.uses <= USES_UNTIL_PROMPT)
		return false;
	if (state.reminderRequestTime > 0 &&
		now - state.reminderRequestTime < int64_t(DAYS_BEFORE_REMINDING) * SECONDS_PER_DAY)
		return false;
	return true;
}

GameAppiraterDialog::Texts GameAppiraterPrompt::texts() const
{
	GameAppiraterDialog::Texts t;
	t.title = lang::String("Rate ") + m_settings.appName;
	t.message = lang::String("Enjoying ") + m_settings.appName +
		lang::String("? A rating in the store helps the game a lot. It only takes a minute.");
	t.rateButton = "Rate Now";
	t.declineButton = "Don't ask again";
	t.laterButton = "Remind me later";
	return t;
}

int64_t GameAppiraterPrompt::systemClock() { return lang::System::currentTimeMicros() / 1000000; }

void GameAppiraterPrompt::notice(bool countsAsUse, bool canPrompt)
{
	const int64_t now = m_clock();
	GameAppiraterState state = GameAppiraterState::load();
	// The saved version has had its control characters replaced, so the comparison uses the
	// equally treated one in fresh. Comparing with the raw setting could make the same version
	// look new at each notice.
	const GameAppiraterState fresh = GameAppiraterState::startVersion(m_settings.version, now);
	const bool sameVersion = fresh.version == state.version;
	if (!sameVersion)
		state = fresh;
	// A record of this version may lack its first use, since parse leaves 0 for a bad or missing
	// field; the waiting time then starts now.
	if (state.firstUseTime <= 0)
		state.firstUseTime = now;
	if (countsAsUse && state.uses < INT64_MAX)
		++state.uses;
	if (countsAsUse || !sameVersion)
		state.save();

	if (canPrompt && m_dialog != nullptr && m_settings.storeUrlTemplate.length() > 0 && shouldAsk(state, now))
		ask(state, now);
}

void GameAppiraterPrompt::ask(GameAppiraterState& state, int64_t now)
{
	switch (m_dialog->ask(texts()))
	{
	case GameAppiraterDialog::RATE:
	{
		// Choosing to rate is enough to end the questions: the record is saved before the store
		// page is opened.
		state.rated = true;
		state.save();
		lang::Ptr<pf::Launcher> launcher = new pf::Launcher;
		launcher->openURL(m_settings.storePageUrl());
		break;
	}
	case GameAppiraterDialog::DECLINE:
		state.declined = true;
		state.save();
		break;
	case GameAppiraterDialog::REMIND_LATER:
		state.reminderRequestTime = now;
		state.save();
		break;
	case GameAppiraterDialog::NO_ANSWER: break;
	}
}
