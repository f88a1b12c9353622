#ifndef GAMESERVICE_H
#define GAMESERVICE_H

#include <lang/Array.h>
#include <lang/String.h>
#include <cstdint>
#include <functional>

/**
 * The platform's leaderboard and achievement service as the game sees it: the local player's
 * sign-in, leaderboard categories and scores, achievements, and the service's own views.
 *
 * Every answer comes through a completion that the service may call at once, later, from any
 * thread, and in any order relative to other requests; callers hand the answers to the main
 * thread themselves. The program uses the platform's own service unless another is installed
 * with setCurrent (tests install scripted ones).
 */
class GameService
{
public:
	/** What went wrong with a request; an empty domain means success. */
	struct Error
	{
		/** The domain of the service's own errors (codes below); other domains come from beneath it. */
		static const char* const SERVICE_DOMAIN;

		enum Code
		{
			UNKNOWN = 1,
			CANCELLED = 2,
			COMMUNICATIONS_FAILURE = 3,
			NOT_AUTHENTICATED = 6,
			AUTHENTICATION_IN_PROGRESS = 7,
			NOT_SUPPORTED = 16,
		};

		lang::String domain;
		int code = 0;
		/** A text for the user. */
		lang::String description;

		bool failed() const { return domain.length() > 0; }
		bool isService(int serviceCode) const { return domain == lang::String(SERVICE_DOMAIN) && code == serviceCode; }

		/** An error of the service itself. */
		static Error service(int code, const lang::String& description);
	};

	/** One leaderboard entry. */
	struct Score
	{
		lang::String playerID;
		int rank = 0;
		int64_t value = 0;
	};

	/** The local player's progress on one achievement. */
	struct Achievement
	{
		lang::String identifier;
		double percentComplete = 0;
		bool completed = false;
		bool hidden = false;
	};

	/** What an achievement is, as the service describes it to players. */
	struct AchievementDescription
	{
		lang::String identifier;
		lang::String title;
		lang::String achievedDescription;
	};

	/** The game's own leaderboards and achievements, for a service that is not configured elsewhere. */
	struct Catalogue
	{
		/** Category ids and their titles, pairwise. */
		lang::Array<lang::String> categories;
		lang::Array<lang::String> categoryTitles;
		lang::Array<AchievementDescription> achievements;
	};

	/** The service's two views. */
	enum View
	{
		LEADERBOARD_VIEW,
		ACHIEVEMENT_VIEW,
	};

	typedef std::function<void(const Error&)> Completion;
	/** Category ids and titles (pairwise). */
	typedef std::function<void(
		const lang::Array<lang::String>& categories, const lang::Array<lang::String>& titles, const Error&)>
		CategoriesCompletion;
	/**
	 * The scores of the range in rank order, the leaderboard's size, and the local player's own
	 * entry (rank 0 and value 0 when the player has none).
	 */
	typedef std::function<void(
		const lang::Array<Score>& scores, int maxRange, const Score& localPlayerScore, const Error&)>
		ScoresCompletion;
	/** hasList false: the service answered no list at all (an error usually says why). */
	typedef std::function<void(bool hasList, const lang::Array<Achievement>& achievements, const Error&)>
		AchievementsCompletion;
	typedef std::function<void(bool hasList, const lang::Array<AchievementDescription>& descriptions, const Error&)>
		DescriptionsCompletion;

	virtual ~GameService() {}

	/** Whether the service exists on this system. */
	virtual bool isAvailable() = 0;

	/** Tells the service the game's definitions; a service configured elsewhere ignores them. */
	virtual void describeGame(const Catalogue& catalogue) { (void)catalogue; }

	// The local player.
	virtual bool isLocalPlayerAuthenticated() = 0;
	virtual lang::String localPlayerID() = 0;
	virtual lang::String localPlayerAlias() = 0;
	/** Signs the local player in; a change of the sign-in state is also told to the observer. */
	virtual void authenticateLocalPlayer(Completion done) = 0;
	/** Called whenever the local player's sign-in state changes; an empty function stops the calls. */
	virtual void setAuthenticationObserver(std::function<void()> changed) = 0;

	// Leaderboards (scores of all players, of all time).
	virtual void loadCategories(CategoriesCompletion done) = 0;
	/** The entries ranked from to from + count - 1 (ranks start at 1). */
	virtual void loadScores(const lang::String& category, int from, int count, ScoresCompletion done) = 0;
	virtual void reportScore(const lang::String& category, int64_t value, Completion done) = 0;

	// Achievements.
	virtual void reportAchievement(const lang::String& identifier, double percentComplete, Completion done) = 0;
	virtual void loadAchievements(AchievementsCompletion done) = 0;
	virtual void loadAchievementDescriptions(DescriptionsCompletion done) = 0;

	// The service's screens over the game.
	/**
	 * Shows the view; closed runs once the user has closed it. False when the view cannot be
	 * shown (closed then never runs).
	 */
	virtual bool presentView(View view, std::function<void()> closed) = 0;
	/** Takes a shown view away without waiting for the user; its closed function does not run. */
	virtual void dismissView(View view) = 0;
	/** An alert with a title and one button. */
	virtual void showAlert(const lang::String& title, const lang::String& button) = 0;

	/** The service in use: the one installed with setCurrent, else the platform's own. */
	static GameService& current();
	/** Installs a service (not owned); null restores the platform's own. */
	static void setCurrent(GameService* service);
	/**
	 * The platform's own service, made when first asked for. It lives while a Holder holds it:
	 * once the last holder lets go it is dropped, with its player's sign-in, so that the next
	 * user (another application object, another test) starts with a service of its own.
	 */
	static GameService& platformService();

	/** Keeps the service in use at its making (current()) for as long as it lives. */
	class Holder
	{
	public:
		Holder();
		~Holder();
		GameService& service() const { return *m_service; }

	private:
		GameService* m_service;
		bool m_holdsPlatformService;

		Holder(const Holder&) = delete;
		Holder& operator=(const Holder&) = delete;
	};

private:
	/** A new instance of this platform's own service (each platform supplies it). */
	static GameService* makePlatformService();
};

#endif
