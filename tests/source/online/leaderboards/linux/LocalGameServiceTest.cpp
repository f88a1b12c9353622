/*
 * Checks the local game service twice: directly through its callbacks, then beneath the bridge
 * that scripts use. The direct tests write results, call restart() for a new service over the same
 * folder, and read them back, so what survives has come from the store file. Their helpers turn
 * each callback's answer into an Error or a line of text, and count on the answer arriving before
 * the request returns. The bridge test moves in steps of pump() instead, and its checks depend on
 * how many have run.
 */
#include "OnlineTestSupport.h"
#include <online/leaderboards/linux/LocalGameService.h>
#include <online/leaderboards/linux/LocalGameStore.h>
#include <cmath>

using onlinetest::OnlineTest;
typedef GameService::Error Error;

namespace
{

/** Keeps what it is asked to show; "unavailable" windows show nothing. */
class RecordingWindow : public LocalGameServiceWindow
{
public:
	bool available = true;
	std::vector<std::string> shown;

	bool show(const lang::String& title, const lang::String& text, const lang::String& button) override
	{
		if (!available)
			return false;
		// The bars keep empty parts visible: an alert without text is recorded as "Offline||OK".
		shown.push_back(std::string(title.c_str()) + "|" + text.c_str() + "|" + button.c_str());
		return true;
	}
};

/** A local service with the game's catalogue, signed in, over the test's application-data folder. */
class LocalGameServiceTest : public gametest::GameTest
{
protected:
	// Declared before the service, which is given its address, so it is destroyed after it.
	RecordingWindow window;
	std::unique_ptr<LocalGameService> service;

	void SetUp() override
	{
		GameTest::SetUp();
		restart();
	}

	/** A new service, as a new run of the program makes it. */
	void restart()
	{
		// The new service is built before reset() deletes the old one, so both exist for a moment.
		service.reset(new LocalGameService(&window));
		GameService::Catalogue catalogue;
		catalogue.categories.add("c.total");
		catalogue.categoryTitles.add("Total");
		// The space in this name makes the store escape it: its line in the file reads
		// "c%20level".
		catalogue.categories.add("c level");
		catalogue.categoryTitles.add("Level");
		// A repeated category: the leaderboard view must list Total once and never "Twice".
		catalogue.categories.add("c.total");
		catalogue.categoryTitles.add("Twice");
		GameService::AchievementDescription first;
		first.identifier = "a.first";
		first.title = "First";
		catalogue.achievements.add(first);
		service->describeGame(catalogue);
		int notices = 0;
		service->setAuthenticationObserver([&notices]() { ++notices; });
		service->authenticateLocalPlayer([](const Error& e) { EXPECT_FALSE(e.failed()); });
		// Checked straight after the call, so both the notice and the sign-in answer must come
		// before authenticateLocalPlayer returns.
		EXPECT_EQ(1, notices);
		EXPECT_TRUE(service->isLocalPlayerAuthenticated());
		// The observer refers to the local counter, so it has to go before this function returns.
		service->setAuthenticationObserver(nullptr);
	}

	Error reportScore(const char* category, int64_t value)
	{
		// Stays in place if the completion is never called, so silence is not mistaken for
		// success.
		Error answer = Error::service(99, "no answer");
		service->reportScore(category, value, [&](const Error& e) { answer = e; });
		return answer;
	}

	Error reportAchievement(const char* id, double percent)
	{
		Error answer = Error::service(99, "no answer");
		service->reportAchievement(id, percent, [&](const Error& e) { answer = e; });
		return answer;
	}

	/** "error" or "<rank>:<value>;...|max <n>|own <rank>:<value>". */
	std::string scores(const char* category, int from = 1, int count = 1)
	{
		std::string text = "no answer";
		service->loadScores(category, from, count,
			[&](const lang::Array<GameService::Score>& list, int max, const GameService::Score& own, const Error& e) {
				if (e.failed())
				{
					text = "error";
					return;
				}
				// Drops "no answer", so an empty list gives a text that starts with "|max".
				text.clear();
				for (const GameService::Score& s : list)
					text += std::to_string(s.rank) + ":" + std::to_string(s.value) + ";";
				text += "|max " + std::to_string(max) + "|own " + std::to_string(own.rank) + ":" +
					std::to_string(own.value);
			});
		return text;
	}

	// Percentages are written in tenths to keep one decimal: 37.5 gives "a.first=375;". No list at
	// all reads "no list", while an empty one reads "".
	std::string achievements()
	{
		std::string text = "no answer";
		service->loadAchievements([&](bool hasList, const lang::Array<GameService::Achievement>& list, const Error&) {
			text = hasList ? "" : "no list";
			for (const GameService::Achievement& a : list)
				text += std::string(a.identifier.c_str()) + "=" + std::to_string(int(a.percentComplete * 10)) +
					(a.completed ? " completed;" : ";");
		});
		return text;
	}
};

} // namespace

TEST_F(LocalGameServiceTest, ResultsSurviveARestartAndOnlyTheBestCounts)
{
	EXPECT_EQ("|max 0|own 0:0", scores("c.total"));
	EXPECT_FALSE(reportScore("c.total", 1500).failed());
	// A lower score is accepted without an error but does not replace 1500. The same goes for 20
	// percent after 37.5 below.
	EXPECT_FALSE(reportScore("c.total", 900).failed());
	EXPECT_FALSE(reportScore("c level", -3).failed());
	EXPECT_FALSE(reportAchievement("a.first", 37.5).failed());
	EXPECT_FALSE(reportAchievement("a.first", 20).failed());

	restart();
	EXPECT_EQ("1:1500;|max 1|own 1:1500", scores("c.total"));
	// Rank 2 is past the only entry: the list is empty, yet the maximum and the player's own score
	// are still given.
	EXPECT_EQ("|max 1|own 1:1500", scores("c.total", 2, 10));
	EXPECT_EQ("1:-3;|max 1|own 1:-3", scores("c level"));
	EXPECT_EQ("a.first=375;", achievements());
	// Values above 100 are cut to 100, so this completes the achievement and is stored as 100.
	EXPECT_FALSE(reportAchievement("a.first", 250).failed());
	EXPECT_EQ("a.first=1000 completed;", achievements());
	EXPECT_EQ("score c%20level -3\nscore c.total 1500\nachievement a.first 100\n", appData(LocalGameStore::FILE_NAME));
}

TEST_F(LocalGameServiceTest, DamagedLinesOfTheStoreAreIgnored)
{
	// Apart from the first line, each one breaks a rule: a repeated name, an extra field, an
	// escape cut short, a number beyond 64 bits, a number not in plain digits, a percentage that
	// is not a number or lies outside 0 to 100, an unknown kind, and raw bytes. None of them may
	// stop the good line from being read.
	putAppData(LocalGameStore::FILE_NAME,
		"score c.total 70\n"
		"score c.total 99\n" // a repeated name: the first counts
		"score c%20level 12 extra\n"
		"score c%2 5\n"
		"score c%20level 99999999999999999999\n"
		"score c%20level 1e3\n"
		"achievement a.first nan\n"
		"achievement a.first 101\n"
		"achievement a.first -1\n"
		"bonus a.first 5\n"
		"\x01\xff garbage\n");
	restart();
	// In the file the first line wins, even against a higher value; keeping the best applies to
	// reports.
	EXPECT_EQ("1:70;|max 1|own 1:70", scores("c.total"));
	EXPECT_EQ("|max 0|own 0:0", scores("c level"));
	EXPECT_EQ("", achievements());
}

TEST_F(LocalGameServiceTest, AFailedWriteFailsTheReportAndKeepsTheOldResults)
{
	ASSERT_FALSE(reportScore("c.total", 1500).failed());
	// A plain file used as a folder: nothing can be opened beneath it, so every write fails.
	const std::string blocker = scratch.path() + "/file";
	gametest::writeFile(blocker, "x");
	io::AppDataOutputStream::setRootPath((blocker + "/").c_str());
	const Error failed = reportScore("c.total", 2000);
	EXPECT_TRUE(failed.failed());
	// A failed write is not an error of the service kind, whatever its code.
	EXPECT_FALSE(failed.isService(failed.code));
	EXPECT_TRUE(reportAchievement("a.first", 100).failed());
	// The results in memory must not run ahead of the file: 2000 was refused, so 1500 still
	// stands.
	EXPECT_EQ("1:1500;|max 1|own 1:1500", scores("c.total"));
	EXPECT_EQ("", achievements());

	// The root path is static, so it is put back before the restart, which then shows that the
	// file on disk kept 1500 too.
	io::AppDataOutputStream::setRootPath(appDataDir.c_str());
	restart();
	EXPECT_EQ("1:1500;|max 1|own 1:1500", scores("c.total"));
}

TEST_F(LocalGameServiceTest, UnknownNamesBadValuesAndSignedOutRequestsAreRefused)
{
	EXPECT_TRUE(reportScore("c.none", 5).failed());
	EXPECT_TRUE(reportAchievement("a.none", 100).failed());
	EXPECT_TRUE(reportAchievement("a.first", std::nan("")).failed());
	EXPECT_EQ("error", scores("c.none"));
	// Ranks start at 1 and at least one must be asked for, so a start of 0 and a count of 0 are
	// both errors.
	EXPECT_EQ("error", scores("c.total", 0, 1));
	EXPECT_EQ("error", scores("c.total", 1, 0));

	// Never signed in: each request must still be answered, with a failure, rather than dropped.
	LocalGameService signedOut(&window);
	int answers = 0;
	signedOut.loadCategories([&](const lang::Array<lang::String>&, const lang::Array<lang::String>&, const Error& e) {
		// A failed answer adds 1, so the three requests together must reach exactly 3.
		answers += e.failed();
	});
	signedOut.reportScore("c.total", 1, [&](const Error& e) { answers += e.failed(); });
	signedOut.loadAchievementDescriptions([&](bool hasList, const lang::Array<GameService::AchievementDescription>&,
											  const Error& e) { answers += e.failed() && !hasList; });
	EXPECT_EQ(3, answers);
	EXPECT_EQ(lang::String(), signedOut.localPlayerID());
}

TEST_F(LocalGameServiceTest, ViewsAndAlertsAreShownInTheWindow)
{
	ASSERT_FALSE(reportScore("c.total", 1500).failed());
	ASSERT_FALSE(reportAchievement("a.first", 37.5).failed());
	int closed = 0;
	EXPECT_TRUE(service->presentView(GameService::LEADERBOARD_VIEW, [&]() { ++closed; }));
	EXPECT_TRUE(service->presentView(GameService::ACHIEVEMENT_VIEW, [&]() { ++closed; }));
	service->showAlert("Offline", "OK");
	// Both closing functions have already run, because the window's show() returns only when the
	// view is done with.
	EXPECT_EQ(2, closed);
	EXPECT_EQ((std::vector<std::string>{"Leaderboards|Total: 1500\nLevel: no score yet\n|OK",
				  "Achievements|First: 37.5%\n|OK", "Offline||OK"}),
		window.shown);

	// A view that cannot be shown returns false and must not call its closing function, so the
	// count stays at 2.
	window.available = false;
	EXPECT_FALSE(service->presentView(GameService::LEADERBOARD_VIEW, [&]() { ++closed; }));
	EXPECT_EQ(2, closed);
}

namespace
{

/** The bridge over the local service, as the program runs it. */
class LocalBridgeTest : public OnlineTest
{
protected:
	RecordingWindow window;
	LocalGameService local{&window};

	void SetUp() override
	{
		OnlineTest::SetUp();
		// Made current before the test builds the bridge.
		GameService::setCurrent(&local);
	}
};

} // namespace

TEST_F(LocalBridgeTest, StartUpSignsInAndTheScriptsSeeTheirResults)
{
	makeBridge();
	bridge->firstInit();
	// Each pump brings the next stage: sign-in first, then the leaderboards, then the
	// achievements.
	pump();
	EXPECT_EQ("true", at("gameCenterEnabled"));
	EXPECT_EQ("local", at("gameCenter/localPlayerID"));
	pump();
	EXPECT_EQ("false", at("gameCenter/leaderboards/loading"));
	EXPECT_EQ("TOTAL", at("gameCenter/leaderboards/c.total/title"));
	EXPECT_EQ("true", at("gameCenter/leaderboards/c.total/loading")) << "no score yet";
	EXPECT_EQ("first.png", at("gameCenter/achievements/a.first/icon"));
	pump();
	EXPECT_EQ("false", at("gameCenter/achievements/loading"));

	// The fraction of a posted score is dropped: 4321.7 is stored and shown as 4321.
	run("postHighscore('c.total', 4321.7) unlockAchievement('a.first', '')");
	for (int i = 0; i < 4; ++i)
		pump();
	EXPECT_EQ("true", at("gameCenter/leaderboards/c.total/posted"));
	EXPECT_EQ("4321", at("gameCenter/leaderboards/c.total/1/score"));
	EXPECT_EQ("true", at("gameCenter/achievements/a.first/completed"));
	EXPECT_NE(std::string::npos, calls().find("showAchievementPopUp(a.first);"));
	EXPECT_NE(std::string::npos, appData(LocalGameStore::FILE_NAME).find("score c.total 4321\n"));

	// The leaderboard view is shown while the frames wait, and they run again once it is closed.
	run("showLeaderboards()");
	pump();
	ASSERT_EQ(1u, window.shown.size());
	EXPECT_NE(std::string::npos, window.shown[0].find("TOTAL: 4321\n"));
	// The window has already returned, but the frames start again only with the next pump.
	EXPECT_FALSE(framesRunning());
	pump();
	EXPECT_TRUE(framesRunning());
}
