#ifndef TESTS_SOURCE_SCRIPTEDGAMESERVICE_H
#define TESTS_SOURCE_SCRIPTEDGAMESERVICE_H

#include <online/leaderboards/GameService.h>
#include <deque>
#include <string>
#include <vector>

/**
 * A game service that answers only when the test says so: every request waits in a queue of its
 * kind until the test answers it (the oldest, or any other one, so answers can come out of order
 * and after the bridge is gone). Requests, views and alerts are logged as text.
 */
class ScriptedGameService : public GameService
{
public:
	struct ScoreRequest
	{
		std::string category;
		int from;
		int count;
		ScoresCompletion done;
	};
	struct Report
	{
		std::string id;
		double value;
		Completion done;
	};

	bool available = true;
	bool authenticated = false;
	lang::String playerID = "P:17";
	lang::String alias = "Tester";
	/** False: the views cannot be shown. */
	bool viewsShowable = true;

	Catalogue catalogue;
	std::function<void()> observer;
	std::vector<std::string> log;
	std::deque<Completion> authentications;
	std::deque<CategoriesCompletion> categoryLoads;
	std::deque<ScoreRequest> scoreLoads;
	std::deque<Report> scoreReports;
	std::deque<Report> achievementReports;
	std::deque<AchievementsCompletion> achievementLoads;
	std::deque<DescriptionsCompletion> descriptionLoads;
	/** The closing function of the view on screen, if any. */
	std::function<void()> viewClosed;

	static Error serviceError(int code) { return Error::service(code, "Service error"); }

	/** The player's sign-in state changes and the service says so. */
	void changeSignIn(bool signedIn)
	{
		authenticated = signedIn;
		if (observer)
			observer();
	}

	/** The oldest waiting request of a queue (or the one at index), taken out. */
	template <class T>
	static T take(std::deque<T>& queue, size_t index = 0)
	{
		T request = queue.at(index);
		queue.erase(queue.begin() + long(index));
		return request;
	}

	bool isAvailable() override { return available; }
	void describeGame(const Catalogue& c) override { catalogue = c; }
	bool isLocalPlayerAuthenticated() override { return authenticated; }
	lang::String localPlayerID() override { return playerID; }
	lang::String localPlayerAlias() override { return alias; }
	void authenticateLocalPlayer(Completion done) override
	{
		log.push_back("authenticate");
		authentications.push_back(done);
	}
	void setAuthenticationObserver(std::function<void()> changed) override
	{
		log.push_back(changed ? "observe" : "stop observing");
		observer = changed;
	}
	void loadCategories(CategoriesCompletion done) override
	{
		log.push_back("categories");
		categoryLoads.push_back(done);
	}
	void loadScores(const lang::String& category, int from, int count, ScoresCompletion done) override
	{
		log.push_back(
			"scores " + std::string(category.c_str()) + " " + std::to_string(from) + " " + std::to_string(count));
		scoreLoads.push_back(ScoreRequest{category.c_str(), from, count, done});
	}
	void reportScore(const lang::String& category, int64_t value, Completion done) override
	{
		log.push_back("report score " + std::string(category.c_str()) + " " + std::to_string(value));
		scoreReports.push_back(Report{category.c_str(), double(value), done});
	}
	void reportAchievement(const lang::String& id, double percent, Completion done) override
	{
		log.push_back("report achievement " + std::string(id.c_str()) + " " + std::to_string(int(percent)));
		achievementReports.push_back(Report{id.c_str(), percent, done});
	}
	void loadAchievements(AchievementsCompletion done) override
	{
		log.push_back("achievements");
		achievementLoads.push_back(done);
	}
	void loadAchievementDescriptions(DescriptionsCompletion done) override
	{
		log.push_back("descriptions");
		descriptionLoads.push_back(done);
	}
	bool presentView(View view, std::function<void()> closed) override
	{
		log.push_back(std::string("present ") + name(view));
		if (!viewsShowable)
			return false;
		viewClosed = closed;
		return true;
	}
	void dismissView(View view) override
	{
		log.push_back(std::string("dismiss ") + name(view));
		viewClosed = nullptr;
	}
	void showAlert(const lang::String& title, const lang::String& button) override
	{
		log.push_back("alert " + std::string(title.c_str()) + " [" + button.c_str() + "]");
	}

	static const char* name(View view) { return view == LEADERBOARD_VIEW ? "leaderboard" : "achievements"; }
};

#endif
