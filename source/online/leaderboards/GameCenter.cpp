/*
 * Carries the game's leaderboard and achievement requests to the service and turns the answers
 * into calls on the results object. Requests other than the sign-in first check for a signed-in
 * player, then pass a completion wrapped by m_handOff. Signing in takes effect by a separate path:
 * the session delegate observes the change and calls enableGameCenter. Views are opened by the
 * delegate once the frames are paused.
 */
#include <online/leaderboards/GameCenter.h>
#include <online/FramePause.h>
#include <online/leaderboards/GameCenterSessionDelegate.h>
#include <online/leaderboards/LeaderboardResults.h>
#include <gr/Context.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <cmath>

namespace
{

typedef GameService::Error Error;

/** The low 32 bits of a score value, as a signed number. */
int32_t low32(int64_t value) { return int32_t(uint32_t(uint64_t(value))); }

} // namespace

// m_service is taken from m_serviceHolder, so the holder must stay declared before it: members are
// initialised in declaration order.
GameCenter::GameCenter(framework::App* app, LeaderboardResults* results, gr::Context* context) :
	m_app(app),
	m_results(results),
	m_context(context),
	m_service(&m_serviceHolder.service()),
	m_sessionDelegate(new GameCenterSessionDelegate)
{
	// The delegate needs its bridge before the registration below, which reaches the service and
	// the hand-off through it. Without a context the orientation is 0.
	m_sessionDelegate->setGameCenter(this, m_context != nullptr ? int(m_context->orientation()) : 0);
	if (m_service->isAvailable())
	{
		m_service->describeGame(m_results->catalogue());
		m_sessionDelegate->registerForAuthenticationNotification();
	}
	framework::AppActivationListeners::add(this);
	// Comes last, so the bridge is set up when the results object receives it. The player's id and
	// alias follow later, from enableGameCenter.
	m_results->prepareGameCenter(this);
}

GameCenter::~GameCenter()
{
	// Closing first drops the answers that arrive from here on, so none of them reaches the
	// delegate once it is deleted.
	m_handOff.close();
	framework::AppActivationListeners::remove(this);
	m_sessionDelegate->removeAuthenticationNotification();
	// The service can still be used here, because m_serviceHolder lets go of it only after this
	// body has ended.
	m_sessionDelegate->dismissOpenViews();
	delete m_sessionDelegate;
	m_sessionDelegate = nullptr;
	m_results->prepareGameCenter(nullptr);
}

// Asks the service that is current at the call, which can differ from the one a living bridge
// holds.
bool GameCenter::isGameCenterAvailable() { return GameService::current().isAvailable(); }

void GameCenter::firstInit() { authenticate(false); }

void GameCenter::init() { authenticate(true); }

void GameCenter::setOrientation(int orientation) { m_sessionDelegate->setOrientationType(orientation); }

// Availability is tested first, so an unavailable service is not asked about its player.
bool GameCenter::signedIn() { return m_service->isAvailable() && m_service->isLocalPlayerAuthenticated(); }

void GameCenter::authenticate(bool showAlert)
{
	if (!m_service->isAvailable())
		return;
	// Success only writes a log line here; the game learns of the sign-in through the delegate's
	// observer.
	m_service->authenticateLocalPlayer(m_handOff.deliver<const Error&>([this, showAlert](const Error& error) {
		if (error.failed())
		{
			// Called even for a silent sign-in, because a "not supported" error must remove the
			// service from the game whether or not alerts are wanted.
			m_sessionDelegate->showAlert(error, showAlert);
			lang::Debug::printf("authenticateWithCompletionHandler failed!\n");
		}
		else
		{
			lang::Debug::printf("authenticateWithCompletionHandler succeeded!\n");
		}
	}));
}

void GameCenter::enableGameCenter()
{
	// The observer's notice comes through the hand-off, so the player may have signed out again by
	// now.
	if (!signedIn())
		return;
	m_results->prepareGameCenter(this, m_service->localPlayerID(), m_service->localPlayerAlias());
	m_results->hideLoadingInitGameCenter();
}

void GameCenter::showAchievement() { showView("achievement", GameService::ACHIEVEMENT_VIEW); }

void GameCenter::showLeaderboards() { showView("leaderboard", GameService::LEADERBOARD_VIEW); }

void GameCenter::showView(const char* which, GameService::View view)
{
	if (!signedIn())
		return;
	// The completion can run after this call has returned, so it captures its own copy of the
	// name.
	const lang::String name(which);
	// The categories are asked for only to learn that the service answers.
	m_service->loadCategories(
		m_handOff.deliver<const lang::Array<lang::String>&, const lang::Array<lang::String>&, const Error&>(
			[this, name, view](const lang::Array<lang::String>&, const lang::Array<lang::String>&, const Error& error) {
				// Done before the error check, so the menu animation also stops when no view will
				// open.
				m_results->stopMainMenuAnimation(name);
				if (error.failed())
				{
					m_sessionDelegate->showAlert(error, true);
					return;
				}
				// The frames must stop before the view is presented: if it cannot be shown, the
				// delegate resumes them at once, and a later stop would leave them halted.
				FramePause::stop(m_app);
				if (view == GameService::LEADERBOARD_VIEW)
					m_sessionDelegate->showLeaderboard();
				else
					m_sessionDelegate->showAchievements();
			}));
}

void GameCenter::loadLeaderboardCategories()
{
	if (!signedIn())
		return;
	m_service->loadCategories(
		m_handOff.deliver<const lang::Array<lang::String>&, const lang::Array<lang::String>&, const Error&>(
			[this](const lang::Array<lang::String>& categories, const lang::Array<lang::String>& titles,
				const Error& error) {
				if (error.failed())
				{
					lang::Debug::printf("Error in loading leaderboardCategories.\n");
					return;
				}
				lang::Hashtable<lang::String, lang::String> map;
				// Pairing ends with the shorter list: three distinct categories with two titles
				// give two entries. A repeated category keeps its last title.
				for (int i = 0; i < categories.size() && i < titles.size(); ++i)
					map[categories[i]] = titles[i];
				m_results->setLeaderboardCategories(map);
			}));
}

void GameCenter::getLeaderboardScoresForRange(lang::String category, int from, int count)
{
	if (!signedIn())
		return;
	typedef GameService::Score Score;
	m_service->loadScores(category, from, count,
		m_handOff.deliver<const lang::Array<Score>&, int, const Score&, const Error&>(
			[this, category](const lang::Array<Score>& scores, int maxRange, const Score& local, const Error& error) {
				// An empty page is dropped like an error, so the leaderboard's size and the local
				// player's entry are not passed on either.
				if (error.failed() || scores.size() == 0)
					return;
				lang::Array<LeaderboardResults::ScoreData> rows;
				for (const Score& score : scores)
				{
					LeaderboardResults::ScoreData row;
					row.playerID = score.playerID;
					row.rank = score.rank;
					// Larger values keep only their low 32 bits: 4294967301, which is 2^32 + 5,
					// becomes 5.
					row.score = low32(score.value);
					rows.add(row);
				}
				m_results->setLeaderboardScores(rows, category, maxRange, local.rank, low32(local.value));
			}));
}

bool GameCenter::isReportableScore(double value)
{
	// The bounds are exclusive and lie one beyond the integer range because truncation comes
	// later: 2147483647.9 passes and becomes 2147483647, -2147483648.5 passes and becomes
	// -2147483648, while 2147483648.0 is refused.
	return std::isfinite(value) && value > -2147483649.0 && value < 2147483648.0;
}

void GameCenter::postHighscore(lang::String category, double value)
{
	// Checked before the sign-in, so an unreportable value throws even when nobody is signed in.
	if (!isReportableScore(value))
		lang::throwError(lang::Exception(
			lang::Format("The score for {0} is not a finite number within the 32-bit range", category)));
	if (!signedIn())
		return;
	lang::Debug::printf("GameCenter : postHighscore: %s, value: %f\n", category.c_str(), value);
	// The cast is defined only for values that passed the range check above; 12.9 becomes 12 and
	// -12.9 becomes -12.
	const int64_t score = int64_t(int32_t(value));
	m_service->reportScore(category, score, m_handOff.deliver<const Error&>([this, category](const Error& error) {
		if (error.failed())
		{
			lang::Debug::printf("reportScoreWithCompletionHandler failed for %s!\n", category.c_str());
			return;
		}
		lang::Debug::printf("reportScoreWithCompletionHandler succeeded for %s!\n", category.c_str());
		m_results->highScoresPosted(category);
	}));
}

void GameCenter::unlockAchievement(lang::String id, float percent)
{
	if (!signedIn())
		return;
	lang::Debug::printf("unlockAchievement: %s\n", id.c_str());
	m_service->reportAchievement(id, double(percent), m_handOff.deliver<const Error&>([this, id](const Error& error) {
		if (error.failed())
		{
			lang::Debug::printf("reportAchievementWithCompletionHandler failed for %s!\n", id.c_str());
			return;
		}
		lang::Debug::printf("reportAchievementWithCompletionHandler succeeded for %s!\n", id.c_str());
		m_results->showAchievementPopUp(id);
	}));
}

void GameCenter::loadAchievementMetaData()
{
	if (!signedIn())
		return;
	typedef GameService::AchievementDescription Description;
	m_service->loadAchievementDescriptions(m_handOff.deliver<bool, const lang::Array<Description>&, const Error&>(
		[this](bool hasList, const lang::Array<Description>& descriptions, const Error&) {
			// The list flag decides, not the error: a list that arrives together with an error is
			// still passed on, and so is an empty one.
			if (!hasList)
				return;
			lang::Array<LeaderboardResults::AchievementData> records;
			for (const Description& description : descriptions)
			{
				LeaderboardResults::AchievementData record;
				record.identifier = description.identifier;
				record.title = description.title;
				record.achievedDescription = description.achievedDescription;
				records.add(record);
			}
			m_results->setAchievementMetaData(records);
		}));
}

void GameCenter::loadAchievements()
{
	if (!signedIn())
		return;
	typedef GameService::Achievement Achievement;
	m_service->loadAchievements(m_handOff.deliver<bool, const lang::Array<Achievement>&, const Error&>(
		[this](bool hasList, const lang::Array<Achievement>& achievements, const Error&) {
			if (!hasList)
				return;
			lang::Array<LeaderboardResults::AchievementData> records;
			for (const Achievement& achievement : achievements)
			{
				// Only the progress fields are filled; titles and descriptions travel in the
				// records of loadAchievementMetaData.
				LeaderboardResults::AchievementData record;
				record.identifier = achievement.identifier;
				record.completed = achievement.completed;
				record.hidden = achievement.hidden;
				record.percentComplete = float(achievement.percentComplete);
				records.add(record);
			}
			m_results->setAchievements(records);
		}));
}

// With no view open this does nothing, so an ordinary return to the application does not touch the
// frame pause.
void GameCenter::onBecomeActive() { m_sessionDelegate->closeOpenViews(); }
