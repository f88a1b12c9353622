/*
 * Answers leaderboard and achievement requests from two members: the catalogue, which describeGame
 * fills, and the store, which sign-in reads from disk. Until sign-in, loads and reports are
 * answered with an error, and reports are taken only for names in the catalogue. Each completion
 * is called before its request returns, so a caller must be ready for it inside its own call. A
 * report changes the store in memory, then commit saves it whole or undoes the change. The views
 * list the same store under the catalogue's titles.
 */
#include <online/leaderboards/linux/LocalGameService.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

const char* const LocalGameService::PLAYER_ID = "local";

namespace
{

typedef GameService::Error Error;

const char* const STORE_DOMAIN = "LocalGameStoreDomain";

Error storeError()
{
	Error error;
	error.domain = STORE_DOMAIN;
	error.code = 1;
	error.description = "The results could not be saved.";
	return error;
}

Error unknown(const char* what, const lang::String& name)
{
	return Error::service(Error::UNKNOWN, lang::String(what) + lang::String(" ") + name);
}

Error notSignedIn() { return Error::service(Error::NOT_AUTHENTICATED, "The local player is not signed in."); }

std::string key(const lang::String& name) { return std::string(name.c_str()); }

/** A number as the views show it ("1234", "37.5"). */
std::string number(double value)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%.10g", value);
	return text;
}

} // namespace

LocalGameService::LocalGameService(LocalGameServiceWindow* window) : m_window(window), m_authenticated(false) {}

void LocalGameService::describeGame(const Catalogue& catalogue)
{
	// Each leaderboard and achievement once, under its first title.
	m_catalogue = Catalogue();
	// Stopping at the shorter list keeps both stored arrays the same length, so that viewText can
	// use one index for a category and its title.
	for (int i = 0; i < catalogue.categories.size() && i < catalogue.categoryTitles.size(); ++i)
	{
		if (isCategory(catalogue.categories[i]))
			continue;
		m_catalogue.categories.add(catalogue.categories[i]);
		m_catalogue.categoryTitles.add(catalogue.categoryTitles[i]);
	}
	for (const AchievementDescription& description : catalogue.achievements)
		if (findAchievement(description.identifier) == nullptr)
			m_catalogue.achievements.add(description);
}

lang::String LocalGameService::localPlayerID() { return m_authenticated ? lang::String(PLAYER_ID) : lang::String(); }

lang::String LocalGameService::localPlayerAlias()
{
	if (!m_authenticated)
		return lang::String();
	// getpwuid answers null when the user has no password entry; the fixed name is used then, and
	// also for an empty name.
	const passwd* user = getpwuid(getuid());
	if (user != nullptr && user->pw_name != nullptr && user->pw_name[0] != 0)
		return user->pw_name;
	return "Player";
}

void LocalGameService::authenticateLocalPlayer(Completion done)
{
	// A repeated sign-in succeeds without reading the file again, so the results in memory stay,
	// and the observer is not called.
	if (m_authenticated)
	{
		done(Error());
		return;
	}
	// The store is filled and the flag set before the completion runs, because the completion may
	// make further requests at once and these depend on both.
	m_store = LocalGameStore::load();
	m_authenticated = true;
	done(Error());
	if (m_observer)
		m_observer();
}

void LocalGameService::loadCategories(CategoriesCompletion done)
{
	if (!m_authenticated)
		done(lang::Array<lang::String>(), lang::Array<lang::String>(), notSignedIn());
	else
		done(m_catalogue.categories, m_catalogue.categoryTitles, Error());
}

void LocalGameService::loadScores(const lang::String& category, int from, int count, ScoresCompletion done)
{
	lang::Array<Score> scores;
	if (!m_authenticated)
		return done(scores, 0, Score(), notSignedIn());
	if (!isCategory(category))
		return done(scores, 0, Score(), unknown("Unknown leaderboard", category));
	if (from < 1 || count < 1)
		return done(scores, 0, Score(), Error::service(Error::UNKNOWN, "Invalid range"));
	const auto best = m_store.scores.find(key(category));
	// A known category without a score is not an error: the answer is no rows, a total of 0 and an
	// empty own score.
	if (best == m_store.scores.end())
		return done(scores, 0, Score(), Error());
	Score own;
	own.playerID = PLAYER_ID;
	own.rank = 1;
	own.value = best->second;
	// The single entry has rank 1, so only a range starting there contains it. From 1 with count
	// 25 gives one row; from 26 gives no rows, but still the total of 1 and the player's own
	// score.
	if (from == 1)
		scores.add(own);
	done(scores, 1, own, Error());
}

void LocalGameService::reportScore(const lang::String& category, int64_t value, Completion done)
{
	if (!m_authenticated)
		return done(notSignedIn());
	if (!isCategory(category))
		return done(unknown("Unknown leaderboard", category));
	const auto best = m_store.scores.find(key(category));
	// A score that is no better counts as reported, without a save: with 500 stored, reporting 400
	// or 500 succeeds and leaves 500.
	if (best != m_store.scores.end() && best->second >= value)
		return done(Error());
	// The copy must be taken before the change. Putting it back also removes an entry that this
	// report was the first to add.
	const LocalGameStore previous = m_store;
	m_store.scores[key(category)] = value;
	done(commit(previous));
}

void LocalGameService::reportAchievement(const lang::String& identifier, double percentComplete, Completion done)
{
	if (!m_authenticated)
		return done(notSignedIn());
	if (findAchievement(identifier) == nullptr)
		return done(unknown("Unknown achievement", identifier));
	// This has to come before the clamp: both comparisons there are false for NaN, which would
	// pass through and be stored.
	if (!std::isfinite(percentComplete))
		return done(Error::service(Error::UNKNOWN, "Invalid progress"));
	// Progress of 120 is stored as 100 and -5 as 0. A first report of 0 still makes an entry, as
	// there is no earlier progress to compare it with.
	const double percent = percentComplete < 0 ? 0 : percentComplete > 100 ? 100 : percentComplete;
	const auto known = m_store.achievements.find(key(identifier));
	if (known != m_store.achievements.end() && known->second >= percent)
		return done(Error());
	const LocalGameStore previous = m_store;
	m_store.achievements[key(identifier)] = percent;
	done(commit(previous));
}

void LocalGameService::loadAchievements(AchievementsCompletion done)
{
	lang::Array<Achievement> achievements;
	if (!m_authenticated)
		return done(false, achievements, notSignedIn());
	// Lists only achievements with stored progress, in the order of their identifiers; one that
	// was never reported is absent rather than at 0.
	for (const auto& entry : m_store.achievements)
	{
		Achievement achievement;
		achievement.identifier = lang::String(entry.first.c_str());
		achievement.percentComplete = entry.second;
		achievement.completed = entry.second >= 100;
		achievements.add(achievement);
	}
	done(true, achievements, Error());
}

void LocalGameService::loadAchievementDescriptions(DescriptionsCompletion done)
{
	if (!m_authenticated)
		done(false, lang::Array<AchievementDescription>(), notSignedIn());
	else
		done(true, m_catalogue.achievements, Error());
}

bool LocalGameService::presentView(View view, std::function<void()> closed)
{
	LocalGameServiceWindow& window = m_window != nullptr ? *m_window : LocalGameServiceWindow::platformWindow();
	// show returns only after the window is closed, so closed can run right after it. When nothing
	// could be shown, closed is not called and the caller gets false.
	if (!window.show(view == LEADERBOARD_VIEW ? "Leaderboards" : "Achievements", viewText(view), "OK"))
		return false;
	closed();
	return true;
}

void LocalGameService::showAlert(const lang::String& title, const lang::String& button)
{
	LocalGameServiceWindow& window = m_window != nullptr ? *m_window : LocalGameServiceWindow::platformWindow();
	window.show(title, "", button);
}

lang::String LocalGameService::viewText(View view) const
{
	std::string text;
	if (view == LEADERBOARD_VIEW)
	{
		for (int i = 0; i < m_catalogue.categories.size(); ++i)
		{
			// The catalogue decides which lines appear: a category without a score still gets one,
			// while a stored score outside the catalogue is left out.
			const auto best = m_store.scores.find(key(m_catalogue.categories[i]));
			text += std::string(m_catalogue.categoryTitles[i].c_str()) + ": " +
				(best != m_store.scores.end() ? number(double(best->second)) : std::string("no score yet")) + "\n";
		}
		if (text.empty())
			text = "No leaderboards.\n";
	}
	else
	{
		for (const AchievementDescription& description : m_catalogue.achievements)
		{
			const auto known = m_store.achievements.find(key(description.identifier));
			const double percent = known != m_store.achievements.end() ? known->second : 0;
			text += std::string(description.title.c_str()) + ": " +
				(percent >= 100 ? std::string("completed") : number(percent) + "%") + "\n";
		}
		if (text.empty())
			text = "No achievements.\n";
	}
	return lang::String(text.c_str());
}

bool LocalGameService::isCategory(const lang::String& category) const
{
	for (const lang::String& known : m_catalogue.categories)
		if (known == category)
			return true;
	return false;
}

const GameService::AchievementDescription* LocalGameService::findAchievement(const lang::String& identifier) const
{
	// The pointer leads into m_catalogue, so it must not be kept across describeGame, which
	// replaces the catalogue.
	for (const AchievementDescription& description : m_catalogue.achievements)
		if (description.identifier == identifier)
			return &description;
	return nullptr;
}

Error LocalGameService::commit(const LocalGameStore& previous)
{
	if (m_store.save())
		return Error();
	// Restoring the copy keeps memory in step with the last saved state; otherwise a repeat of the
	// failed report would be taken for no improvement and succeed without saving.
	m_store = previous;
	return storeError();
}

GameService* GameService::makePlatformService() { return new LocalGameService; }
