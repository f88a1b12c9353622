/*
 * Takes the leaderboard and achievement bridge through its life against a scripted service:
 * sign-in, loads, posts, views and its end. The service holds each request until a test takes it
 * out and answers it with data or an error; the answer changes nothing until the main queue is
 * pumped. Results are read back as paths into the scripts' tables and as a list of the script
 * functions called. Tests of loads, posts and views sign in first, because signing in starts the
 * category and description loads they build on.
 */
#include "OnlineTestSupport.h"
#include <online/leaderboards/GameCenterSessionDelegate.h>
#include <lang/Exception.h>
#include <support/DebugLogCapture.h>
#include <support/ThrownMessage.h>
#include <cmath>
#include <limits>

using onlinetest::OnlineTest;
typedef ScriptedGameService Service;
typedef GameService::Error Error;

namespace
{

// Leaves the other text fields at their defaults, which the leaderboard test expects to reach the
// scripts as empty text.
GameService::Score score(const char* player, int rank, int64_t value)
{
	GameService::Score s;
	s.playerID = player;
	s.rank = rank;
	s.value = value;
	return s;
}

GameService::AchievementDescription description(const char* id, const char* title, const char* text)
{
	GameService::AchievementDescription d;
	d.identifier = id;
	d.title = title;
	d.achievedDescription = text;
	return d;
}

GameService::Achievement progress(const char* id, double percent, bool completed, bool hidden)
{
	GameService::Achievement a;
	a.identifier = id;
	a.percentComplete = percent;
	a.completed = completed;
	a.hidden = hidden;
	return a;
}

// Callers with text name the type, because bare literals would make T const char* instead of
// lang::String. For scores and achievements it is deduced.
template <class T>
lang::Array<T> arrayOf(std::initializer_list<T> items)
{
	lang::Array<T> array;
	for (const T& item : items)
		array.add(item);
	return array;
}

} // namespace

TEST_F(OnlineTest, TheBridgeKnowsTheGamesDefinitionsAndCanSignInBeforeAnyPlayerIs)
{
	makeBridge();
	EXPECT_TRUE(GameCenter::isGameCenterAvailable());
	// Building the bridge only registers the observer and hands over the catalogue; no sign-in
	// request goes out before firstInit or initGameCenter.
	EXPECT_EQ((std::vector<std::string>{"observe"}), service.log);
	ASSERT_EQ(2, service.catalogue.categories.size());
	for (int i = 0; i < 2; ++i)
	{
		const std::string category = service.catalogue.categories[i].c_str();
		const std::string title = service.catalogue.categoryTitles[i].c_str();
		// Lua walks a table in no fixed order, so either pair is accepted at either place; the
		// achievements are sorted for the same reason.
		EXPECT_TRUE((category == "c.total" && title == "TOTAL") || (category == "c.level" && title == "LEVEL"))
			<< category;
	}
	std::vector<std::string> achievements;
	for (const GameService::AchievementDescription& d : service.catalogue.achievements)
		achievements.push_back(std::string(d.identifier.c_str()) + "=" + d.title.c_str());
	std::sort(achievements.begin(), achievements.end());
	// Both definitions of a.second stay, each with its own title, while a.third gets its
	// identifier as its title.
	EXPECT_EQ((std::vector<std::string>{"a.first=first", "a.second=second", "a.second=secondAgain", "a.third=a.third"}),
		achievements);

	// The scripts reach the bridge from the start.
	run("initGameCenter()");
	EXPECT_EQ(1u, service.authentications.size());
	EXPECT_EQ("", calls());
}

TEST_F(OnlineTest, WithoutTheServiceNoSignInStartsAndNoChangeIsWatched)
{
	service.available = false;
	makeBridge();
	bridge->firstInit();
	run("initGameCenter() showLeaderboards() showAchievements()");
	EXPECT_FALSE(GameCenter::isGameCenterAvailable());
	// Not even "observe" may appear: without the service the bridge does not register for changes.
	EXPECT_TRUE(service.log.empty());
}

TEST_F(OnlineTest, SignInPublishesThePlayerAndStartsTheLoads)
{
	signIn();
	EXPECT_EQ("true", at("gameCenterEnabled"));
	EXPECT_EQ("P:17", at("gameCenter/localPlayerID"));
	EXPECT_EQ("Tester", at("gameCenter/localPlayerAlias"));
	EXPECT_EQ("true", at("gameCenter/leaderboards/loading"));
	EXPECT_EQ("true", at("gameCenter/achievements/loading"));
	EXPECT_EQ("enableGameCenter;hideLoadingInitGameCenter;", calls());
	// The observer is in place before the sign-in is asked for, and both loads go out only after
	// it has succeeded.
	EXPECT_EQ((std::vector<std::string>{"observe", "authenticate", "categories", "descriptions"}), service.log);

	// Signing out: flags down, the scripts told.
	clearCalls();
	// This change comes through the observer and not as the answer to a request, yet it waits for
	// the main thread in the same way.
	service.changeSignIn(false);
	EXPECT_EQ("", calls()) << "answers wait for the main thread";
	pump();
	EXPECT_EQ("false", at("gameCenterEnabled"));
	// Signing out writes to the global localPlayerID, while signing in fills
	// gameCenter/localPlayerID.
	EXPECT_EQ("0", at("localPlayerID"));
	EXPECT_EQ("disableGameCenter;hideLoadingInitGameCenter;", calls());

	// A new sign-in replaces the table.
	service.changeSignIn(true);
	pump();
	EXPECT_EQ("true", at("gameCenterEnabled"));
	EXPECT_EQ("true", at("gameCenter/leaderboards/loading"));
}

TEST_F(OnlineTest, SignInErrorsFollowTheAlertRules)
{
	// An alert appears only when a script asked for the sign-in, and even then not for codes 2, 7
	// and 16 of the service's own domain. Code 16 of that domain withdraws support whoever asked.
	// The domain counts as much as the number: 16 from another domain is an ordinary error and is
	// shown.
	const struct
	{
		bool fromScript;
		const char* domain;
		int code;
		const char* alerts;
		bool supportRemoved;
	} cases[] = {
		{false, Error::SERVICE_DOMAIN, 3, "", false},
		{true, Error::SERVICE_DOMAIN, 3, "alert Offline [OK];", false},
		{true, Error::SERVICE_DOMAIN, 2, "", false},
		{true, Error::SERVICE_DOMAIN, 7, "", false},
		{false, Error::SERVICE_DOMAIN, 16, "", true},
		{true, Error::SERVICE_DOMAIN, 16, "", true},
		{true, "NetworkDomain", 16, "alert Offline [OK];", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.fromScript ? "script " : "start-up ") + c.domain + " " + std::to_string(c.code));
		// A round with code 16 leaves the flag false and earlier calls in the list, so both are
		// set anew for each case.
		run("gameCenterSupported = true calls = ''");
		service.log.clear();
		makeBridge();
		if (c.fromScript)
			run("initGameCenter()");
		else
			bridge->firstInit();
		Error error;
		error.domain = c.domain;
		error.code = c.code;
		error.description = "Offline";
		Service::take(service.authentications)(error);
		pump();

		std::string alerts;
		for (const std::string& entry : service.log)
			if (entry.compare(0, 6, "alert ") == 0)
				alerts += entry + ";";
		EXPECT_EQ(c.alerts, alerts);
		EXPECT_EQ(c.supportRemoved ? "false" : "true", at("gameCenterSupported"));
		EXPECT_EQ(c.supportRemoved ? "disableGameCenter;" : "", calls());
		if (c.supportRemoved)
		{
			EXPECT_EQ("false", at("gameCenterEnabled"));
			EXPECT_EQ("0", at("localPlayerID"));
			// Withdrawn support also ends the watch for sign-in changes, as the last thing the
			// bridge asks of the service.
			EXPECT_EQ("stop observing", service.log.back());
			EXPECT_FALSE(service.observer);
		}
		else
		{
			EXPECT_TRUE(service.observer);
		}
		// Ends this round's bridge before the next round makes its own, so the two do not overlap.
		bridge.reset();
	}
}

TEST_F(OnlineTest, LeaderboardsFillFromCategoriesAndScoresInAnyOrder)
{
	signIn();
	service.log.clear();
	clearCalls();
	// This answer creates an entry for each category and sends a score request for each. The list
	// as a whole is then loaded, but each board keeps its own "loading" flag until its scores
	// arrive.
	Service::take(service.categoryLoads)(
		arrayOf<lang::String>({"c.total", "c.level"}), arrayOf<lang::String>({"Total", "Level 1"}), Error());
	pump();
	EXPECT_EQ("false", at("gameCenter/leaderboards/loading"));
	EXPECT_EQ("Total", at("gameCenter/leaderboards/c.total/title"));
	EXPECT_EQ("false", at("gameCenter/leaderboards/c.total/posted"));
	EXPECT_EQ("true", at("gameCenter/leaderboards/c.level/loading"));
	ASSERT_EQ(2u, service.scoreLoads.size());
	std::vector<std::string> requests(service.log.begin(), service.log.end());
	std::sort(requests.begin(), requests.end());
	EXPECT_EQ((std::vector<std::string>{"scores c.level 1 1", "scores c.total 1 1"}), requests);

	// The second request is answered first; values keep their low 32 bits.
	const size_t level = service.scoreLoads[0].category == "c.level" ? 0 : 1;
	run("gameCenter.safeToRefresh = true");
	Service::take(service.scoreLoads, level)
		.done(
			arrayOf({score("P:3", 1, (int64_t(1) << 32) + 7), score("P:17", 2, 5)}), 40, score("P:17", 2, 5), Error());
	pump();
	EXPECT_EQ("40", at("gameCenter/leaderboards/c.level/range"));
	// The local rank and score come from the separate local score in the answer and not from a
	// search through the list.
	EXPECT_EQ("2", at("gameCenter/leaderboards/c.level/localRank"));
	EXPECT_EQ("5", at("gameCenter/leaderboards/c.level/localScore"));
	EXPECT_EQ("false", at("gameCenter/leaderboards/c.level/loading"));
	EXPECT_EQ("P:3", at("gameCenter/leaderboards/c.level/1/playerID"));
	// The value sent was 4294967296 + 7 = 4294967303, whose low 32 bits are 7.
	EXPECT_EQ("7", at("gameCenter/leaderboards/c.level/1/score"));
	EXPECT_EQ("1", at("gameCenter/leaderboards/c.level/1/rank"));
	for (const char* empty : {"alias", "formattedValue", "category"})
		EXPECT_EQ("", at(std::string("gameCenter/leaderboards/c.level/1/") + empty)) << empty;
	EXPECT_EQ("P:17", at("gameCenter/leaderboards/c.level/2/playerID"));
	EXPECT_EQ("Level 1", at("gameCenter/leaderboards/c.level/title"));
	EXPECT_EQ("setIndicatorPositions;", calls());

	// No scores, or an error: nothing changes and "loading" stays; a refresh only for exactly true.
	clearCalls();
	run("gameCenter.safeToRefresh = 1");
	// Taken out once and answered three times: with an empty list, with an error that brings a
	// score along, and with a good list. Only the last may count, so an error outweighs the scores
	// that come with it.
	Service::ScoreRequest total = Service::take(service.scoreLoads);
	total.done(lang::Array<GameService::Score>(), 0, GameService::Score(), Error());
	total.done(arrayOf({score("P:3", 1, 9)}), 1, GameService::Score(), Service::serviceError(3));
	pump();
	EXPECT_EQ("true", at("gameCenter/leaderboards/c.total/loading"));
	EXPECT_EQ("nil", at("gameCenter/leaderboards/c.total/1"));
	total.done(arrayOf({score("P:3", 1, 9)}), 1, GameService::Score(), Error());
	pump();
	EXPECT_EQ("9", at("gameCenter/leaderboards/c.total/1/score"));
	// The answer carried a default local score, which the scripts see as rank 0.
	EXPECT_EQ("0", at("gameCenter/leaderboards/c.total/localRank"));
	EXPECT_EQ("", calls());
}

TEST_F(OnlineTest, FailedLoadsAreSilentAndLeaveLoadingSet)
{
	signIn();
	Service::take(service.categoryLoads)(
		lang::Array<lang::String>(), lang::Array<lang::String>(), Service::serviceError(3));
	Service::take(service.descriptionLoads)(
		false, lang::Array<GameService::AchievementDescription>(), Service::serviceError(3));
	pump();
	EXPECT_EQ("true", at("gameCenter/leaderboards/loading"));
	EXPECT_EQ("true", at("gameCenter/achievements/loading"));
	// Progress is asked for only after the descriptions have come, and scores only after the
	// categories, so each failure stops its chain here.
	EXPECT_TRUE(service.achievementLoads.empty());
	EXPECT_TRUE(service.scoreLoads.empty());
	for (const std::string& entry : service.log)
		EXPECT_NE(0, entry.compare(0, 6, "alert ")) << entry;
	EXPECT_EQ("enableGameCenter;hideLoadingInitGameCenter;", calls());
}

TEST_F(OnlineTest, ScoresArePostedTruncatedAndAPostRefreshesTheTopEntry)
{
	signIn();
	Service::take(service.categoryLoads)(
		arrayOf<lang::String>({"c.total", "c.other"}), arrayOf<lang::String>({"Total", "Other"}), Error());
	pump();
	service.scoreLoads.clear();
	// Fractions are cut towards zero: 1234.9 gives 1234 and -2.5 gives -2, not -3. The third score
	// fits into a signed 32-bit number, which ends at 2147483647; it is sent like the others, and
	// only the failed answer keeps "posted" false.
	const struct
	{
		const char* script;
		const char* reported;
		bool succeeds;
	} cases[] = {
		{"postHighscore('c.total', 1234.9)", "report score c.total 1234", true},
		{"postHighscore('c.total', -2.5)", "report score c.total -2", true},
		{"postHighscore('c.total', 2000000000)", "report score c.total 2000000000", false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.script);
		// Reset each round, because the "posted" left true by an earlier success would hide that a
		// failed report sets nothing.
		run("gameCenter.leaderboards['c.total'].posted = false");
		service.log.clear();
		run(c.script);
		ASSERT_EQ((std::vector<std::string>{c.reported}), service.log);
		Service::take(service.scoreReports).done(c.succeeds ? Error() : Service::serviceError(3));
		pump();
		EXPECT_EQ(c.succeeds ? "true" : "false", at("gameCenter/leaderboards/c.total/posted"));
		// A successful report is followed by a new score request, which makes two log entries; a
		// failed one leaves the report alone.
		EXPECT_EQ(c.succeeds ? 2u : 1u, service.log.size());
		if (c.succeeds)
		{
			EXPECT_EQ("scores c.total 1 1", service.log.back());
		}
		service.scoreLoads.clear();
	}

	// A category that the service knows but the scripts do not define is not refreshed.
	service.log.clear();
	// Defined just long enough for the post to pass the category check, and withdrawn before the
	// answer comes. The answer still marks the entry as posted but finds no definition and asks
	// for no scores.
	run("leaderboards.OTHER = 'c.other'");
	run("postHighscore('c.other', 5)");
	run("leaderboards.OTHER = nil");
	Service::take(service.scoreReports).done(Error());
	pump();
	EXPECT_EQ("true", at("gameCenter/leaderboards/c.other/posted"));
	EXPECT_EQ((std::vector<std::string>{"report score c.other 5"}), service.log);

	// Signed out: nothing is reported.
	service.log.clear();
	// Only the boolean true counts as signed in here; the number 1 is refused just like false,
	// although Lua treats it as true in a condition.
	run("gameCenterEnabled = 1 postHighscore('c.total', 7) gameCenterEnabled = false postHighscore('c.total', 7)");
	EXPECT_TRUE(service.log.empty());
}

TEST_F(OnlineTest, ScoresAndRangesThatCannotBeReportedGoNowhereAndAreNamedInTheDebugLog)
{
	// In Lua 0/0 gives nan and 1/0 gives infinity, so neither stops the script itself. 3e9 is
	// finite but lies beyond 2147483647, and c.unknown fails by its name although its score of 10
	// is fine.
	const struct
	{
		const char* script;
		const char* logged;
	} cases[] = {
		{"postHighscore('c.total', 0/0)", "nan for c.total is not a finite number within the 32-bit range"},
		{"postHighscore('c.total', 1/0)", "postHighscore: the score inf for c.total"},
		{"postHighscore('c.total', -1e30)", "postHighscore: the score -1e+30 for c.total"},
		{"postHighscore('c.total', 3e9)", "postHighscore: the score 3e+09 for c.total"},
		{"postHighscore('c.unknown', 10)", "postHighscore: c.unknown is not a leaderboard category of the game"},
		{"getLeaderboardScoresForRange('c.total', 0/0, 1)", "nan, 1 of c.total is not two finite numbers"},
		{"getLeaderboardScoresForRange('c.total', 1, 1e30)", "getLeaderboardScoresForRange: the range 1, 1e+30"},
	};
	// Signed out, nothing is even looked at: a game without its leaderboards goes on.
	run("leaderboards = nil");
	// With the leaderboards table gone, a look at the categories before the sign-in check would
	// show up as an error or a log line.
	for (const auto& c : cases)
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(c.script)) << c.script;
		EXPECT_EQ("", log.text()) << c.script;
	}
	EXPECT_TRUE(service.log.empty());

	run("leaderboards = { TOTAL = 'c.total', LEVEL = 'c.level' }");
	signIn();
	Service::take(service.categoryLoads)(arrayOf<lang::String>({"c.total"}), arrayOf<lang::String>({"Total"}), Error());
	pump();
	// The category answer left this flag true. It is lowered by hand so that the check after the
	// loop can tell whether a refused range request raised it again.
	run("gameCenter.leaderboards['c.total'].loading = false");
	service.log.clear();
	for (const auto& c : cases)
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(c.script)) << c.script;
		const std::string logged = log.text();
		EXPECT_NE(std::string::npos, logged.find(c.logged)) << c.script << ": " << logged;
	}
	// The debug log is the only trace of a refused call: no request reaches the service.
	EXPECT_TRUE(service.log.empty());
	EXPECT_TRUE(service.scoreReports.empty());
	EXPECT_EQ("false", at("gameCenter/leaderboards/c.total/loading"));
	// A score that is no number at all is still the script's error.
	EXPECT_THROW(run("postHighscore('c.total', 'many')"), lang::Exception);
	// Native callers of the bridge are held to the same numbers.
	EXPECT_EQ("The score for c.total is not a finite number within the 32-bit range",
		messageOf<lang::Throwable>([&] { bridge->postHighscore("c.total", std::nan("")); }));
}

TEST_F(OnlineTest, AchievementsFillFromDescriptionsThenProgress)
{
	signIn();
	service.log.clear();
	// The answer holds both a list and an error. The list wins: the entries are filled and the
	// progress request still goes out.
	Service::take(service.descriptionLoads)(true,
		arrayOf({description("a.first", "First", "Did it"), description("a.second", "Second", "Again"),
			description("a.third", "Third", ""), description("a.fourth", "Fourth", "")}),
		Service::serviceError(3));
	pump();
	const struct
	{
		const char* id;
		const char* title;
		const char* icon;
	} described[] = {
		{"a.first", "First", "first.png"},
		{"a.second", "Second", "second.png"}, // the definition with the icon, whichever comes first
		{"a.third", "Third", "nil"}, // defined under a number key only
		{"a.fourth", "Fourth", "nil"}, // not defined by the scripts
	};
	for (const auto& d : described)
	{
		const std::string entry = std::string("gameCenter/achievements/") + d.id;
		EXPECT_EQ(d.title, at(entry + "/title"));
		EXPECT_EQ("false", at(entry + "/completed"));
		EXPECT_EQ(d.icon, at(entry + "/icon")) << d.id;
		// Nil and not 0 at this point: the percentage is written only when the progress answer
		// arrives.
		EXPECT_EQ("nil", at(entry + "/percentComplete"));
	}
	EXPECT_EQ("Did it", at("gameCenter/achievements/a.first/achievedText"));
	// The flag covers both steps, so it stays up after the descriptions and goes down only with
	// the progress.
	EXPECT_EQ("true", at("gameCenter/achievements/loading"));
	EXPECT_EQ((std::vector<std::string>{"achievements"}), service.log);

	// Progress is matched by identifier and not by position: a.second comes first here. For
	// a.unknown there is no described entry, and none is made.
	Service::take(service.achievementLoads)(true,
		arrayOf({progress("a.second", 100, true, false), progress("a.first", 37.5, false, true),
			progress("a.unknown", 100, true, false)}),
		Error());
	pump();
	EXPECT_EQ("true", at("gameCenter/achievements/a.second/completed"));
	EXPECT_EQ("100", at("gameCenter/achievements/a.second/percentComplete"));
	EXPECT_EQ("37.5", at("gameCenter/achievements/a.first/percentComplete"));
	EXPECT_EQ("true", at("gameCenter/achievements/a.first/hidden"));
	EXPECT_EQ("nil", at("gameCenter/achievements/a.unknown"));
	EXPECT_EQ("false", at("gameCenter/achievements/loading"));
}

TEST_F(OnlineTest, NoAchievementListLeavesLoadingSetAndAnEmptyOneLoadsProgress)
{
	signIn();
	Service::take(service.descriptionLoads)(true, lang::Array<GameService::AchievementDescription>(), Error());
	pump();
	ASSERT_EQ(1u, service.achievementLoads.size());
	// Here false says that there is no list at all, which is not the same as the empty list above:
	// that one was accepted and led on to this request.
	Service::take(service.achievementLoads)(false, lang::Array<GameService::Achievement>(), Service::serviceError(3));
	pump();
	EXPECT_EQ("true", at("gameCenter/achievements/loading"));
}

TEST_F(OnlineTest, OnlyAnUnfinishedKnownAchievementIsUnlocked)
{
	signIn();
	Service::take(service.descriptionLoads)(
		true, arrayOf({description("a.first", "First", ""), description("a.second", "Second", "")}), Error());
	pump();
	// An entry is open only if "completed" is exactly false. The 0 in "odd" is not, so it is
	// refused like the finished a.second and the absent "none", each without an error.
	run("gameCenter.achievements['a.second'].completed = true\n"
		"gameCenter.achievements.odd = { completed = 0 }");
	service.log.clear();
	run("unlockAchievement('a.second', 'x') unlockAchievement('none', 'x') unlockAchievement('odd', 'x')");
	EXPECT_TRUE(service.log.empty());
	// The second argument may not be left out. The call fails before anything is reported, since
	// the log below holds only the two later reports.
	EXPECT_THROW(run("unlockAchievement('a.first')"), lua::LuaException);

	clearCalls();
	run("unlockAchievement('a.first', 'text')");
	// Sent again although the first report is still unanswered, because an achievement becomes
	// completed only when a report succeeds. The first answer fails and changes nothing; the
	// second sets the flag and shows the pop-up.
	run("unlockAchievement('a.first', 'text')");
	ASSERT_EQ(
		(std::vector<std::string>{"report achievement a.first 100", "report achievement a.first 100"}), service.log);
	Service::take(service.achievementReports).done(Service::serviceError(3));
	pump();
	EXPECT_EQ("false", at("gameCenter/achievements/a.first/completed"));
	EXPECT_EQ("", calls());
	Service::take(service.achievementReports).done(Error());
	pump();
	EXPECT_EQ("true", at("gameCenter/achievements/a.first/completed"));
	EXPECT_EQ("showAchievementPopUp(a.first);", calls());
}

TEST_F(OnlineTest, AViewPausesTheFramesUntilItIsClosed)
{
	signIn();
	// Drops the load that signing in started, so that take finds the view's own request at the
	// front.
	service.categoryLoads.clear();
	ASSERT_TRUE(framesRunning());
	const struct
	{
		const char* script;
		const char* hidden;
		const char* view;
	} cases[] = {
		{"showLeaderboards()", "hideLoadingLeaderboards;", "present leaderboard"},
		{"showAchievements()", "hideLoadingAchievements;", "present achievements"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.script);
		service.log.clear();
		clearCalls();
		shellLog.clear();
		run(c.script);
		// Both views first ask for the categories and open only when that answer has been handled;
		// an empty list is enough.
		EXPECT_EQ((std::vector<std::string>{"categories"}), service.log);
		Service::take(service.categoryLoads)(lang::Array<lang::String>(), lang::Array<lang::String>(), Error());
		EXPECT_TRUE(framesRunning()) << "nothing happens before the frame is over";
		pump();
		EXPECT_EQ(c.hidden, calls());
		EXPECT_FALSE(framesRunning());
		EXPECT_EQ(c.view, service.log.back());

		// The context's orientation 3 turns the status bar to 4 when the view closes.
		ASSERT_TRUE(service.viewClosed);
		// The service reports the close through this callback. The frames start again only when
		// the main queue has run, not inside the callback.
		service.viewClosed();
		EXPECT_FALSE(framesRunning());
		pump();
		EXPECT_TRUE(framesRunning());
		EXPECT_NE(shellLog.end(), std::find(shellLog.begin(), shellLog.end(), "status bar 4"));
	}
}

TEST_F(OnlineTest, AViewThatFailsOrCannotShowLeavesTheFramesRunning)
{
	signIn();
	service.categoryLoads.clear();
	// Code 2 stays without an alert, as it does at sign-in. Code 0 stands for an answer without
	// error while the service cannot show views. In each case the scripts are still told to hide
	// their loading sign, and the frames go on.
	const struct
	{
		int code;
		bool showable;
		const char* alert;
	} cases[] = {
		{3, true, "alert Service error [OK]"},
		{2, true, nullptr},
		{0, false, nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.code);
		service.log.clear();
		clearCalls();
		service.viewsShowable = c.showable;
		run("showLeaderboards()");
		Service::take(service.categoryLoads)(lang::Array<lang::String>(), lang::Array<lang::String>(),
			c.code != 0 ? Service::serviceError(c.code) : Error());
		pump();
		EXPECT_EQ("hideLoadingLeaderboards;", calls());
		EXPECT_TRUE(framesRunning());
		const bool alerted =
			std::find(service.log.begin(), service.log.end(), c.alert ? c.alert : "") != service.log.end();
		EXPECT_EQ(c.alert != nullptr, alerted);
		EXPECT_FALSE(bridge->sessionDelegate()->showingLeaderboard());
	}
	// Signed out, the views are not asked for.
	service.log.clear();
	// Only the service's own state changes, with no notice to the observer and no pump. The views
	// therefore have to ask the service and cannot go by gameCenterEnabled, which is still true.
	service.authenticated = false;
	run("showLeaderboards() showAchievements()");
	EXPECT_TRUE(service.log.empty());
}

TEST_F(OnlineTest, AViewLeftOpenEndsWhenTheApplicationComesBack)
{
	signIn();
	service.categoryLoads.clear();
	run("showAchievements()");
	Service::take(service.categoryLoads)(lang::Array<lang::String>(), lang::Array<lang::String>(), Error());
	pump();
	ASSERT_FALSE(framesRunning());
	// Kept so that it can be called after the bridge has already dismissed the view by itself.
	std::function<void()> lateClose = service.viewClosed;
	service.log.clear();
	controller->applicationWillResignActive();
	controller->applicationDidBecomeActive();
	EXPECT_TRUE(framesRunning());
	// The bridge closes the view itself on the return, without waiting for the service to report
	// it closed.
	EXPECT_EQ((std::vector<std::string>{"dismiss achievements"}), service.log);

	// The view's own close notice, late, changes nothing.
	controller->applicationWillResignActive();
	// Called while the application is inactive and its frames are stopped, so a notice that still
	// counted would be seen starting them.
	lateClose();
	pump();
	EXPECT_FALSE(framesRunning());
	controller->applicationDidBecomeActive();
	EXPECT_TRUE(framesRunning());
}

TEST_F(OnlineTest, AnswersAfterTheBridgeIsGoneAreDropped)
{
	signIn();
	run("showLeaderboards()");
	// Index 1 is the view's request. Index 0 is the load from signing in, which stays unanswered
	// until the bridge is gone.
	Service::take(service.categoryLoads, 1)(lang::Array<lang::String>(), lang::Array<lang::String>(), Error());
	pump();
	std::function<void()> close = service.viewClosed;
	run("postHighscore('c.total', 3)");
	GameService::CategoriesCompletion categories = Service::take(service.categoryLoads);
	Service::Report report = Service::take(service.scoreReports);
	clearCalls();
	// Three callbacks are still held at this point: a category load, a score report and the close
	// of the open view. The end of the bridge dismisses that view and removes the observer.
	bridge.reset();
	EXPECT_NE(service.log.end(), std::find(service.log.begin(), service.log.end(), "dismiss leaderboard"));
	EXPECT_FALSE(service.observer);

	categories(arrayOf<lang::String>({"c.total"}), arrayOf<lang::String>({"Total"}), Error());
	report.done(Error());
	close();
	pump();
	// Still true from the sign-in: the late category answer would have lowered it.
	EXPECT_EQ("true", at("gameCenter/leaderboards/loading"));
	EXPECT_EQ("", calls());
	// The scripts' calls no longer reach the bridge.
	run("initGameCenter() showLeaderboards()");
	EXPECT_TRUE(service.authentications.empty());
}

TEST_F(OnlineTest, AScriptErrorInAnAnswerIsReportedAndGoesNoFurther)
{
	// Makes the script call at sign-in fail. The error has to be printed where the answer is
	// handled and must not escape from the pump.
	run("enableGameCenter = nil");
	testing::internal::CaptureStdout();
	EXPECT_NO_THROW(signIn());
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(0u, out.find("EXCEPTION: ")) << out;
	// The flag is set before the scripts are called, so it stands even though that call failed.
	EXPECT_EQ("true", at("gameCenterEnabled"));
	// The loads went out before the failing call; their answers still arrive.
	Service::take(service.categoryLoads)(arrayOf<lang::String>({"c.total"}), arrayOf<lang::String>({"Total"}), Error());
	pump();
	EXPECT_EQ("Total", at("gameCenter/leaderboards/c.total/title"));
}
