/*
 * Checks the analytics facade together with its local client, which keeps events in memory so that
 * tests can read them back. The facade passes calls to the installed client, or to one shared
 * platform client when none is set. The fixture installs a fresh client for each of its tests; the
 * tests of the local client alone and of the key table do without it.
 */
#include <online/analytics/GameFlurry.h>
#include <online/analytics/GameFlurryKeys.h>
#include <online/analytics/linux/GameFlurryLocalClient.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace
{

typedef std::vector<std::pair<std::string, std::string>> Pairs;

class GameFlurryTest : public ::testing::Test
{
protected:
	GameFlurryLocalClient client;

	void SetUp() override { GameFlurry::setClient(&client); }
	// The client is a member of the fixture and dies with it, so the facade has to let go of its
	// pointer first.
	void TearDown() override { GameFlurry::setClient(nullptr); }
};

TEST_F(GameFlurryTest, SessionStartsWithTheReportsOnCloseAndOnPauseSwitchedOff)
{
	EXPECT_TRUE(client.sessionReportsOnClose());
	EXPECT_TRUE(client.sessionReportsOnPause());
	GameFlurry::startSession("ABCDEFGHIJ0123456789");
	EXPECT_TRUE(client.sessionStarted());
	EXPECT_TRUE(client.sessionKeyValid());
	EXPECT_FALSE(client.sessionReportsOnClose());
	EXPECT_FALSE(client.sessionReportsOnPause());
	GameFlurry::endSession();
	// Ending the session neither clears the started flag nor logs an event.
	EXPECT_TRUE(client.sessionStarted());
	EXPECT_EQ(0, client.eventCount());
}

TEST_F(GameFlurryTest, SessionStartsWithoutAKeyOfTheServicesForm)
{
	// A null key does not stop the session from starting; it is only marked as not valid.
	GameFlurry::startSession(nullptr);
	EXPECT_TRUE(client.sessionStarted());
	EXPECT_FALSE(client.sessionKeyValid());
}

TEST_F(GameFlurryTest, EventsArriveWithNoneOneOrManyParameters)
{
	GameFlurry::logEvent("plain");
	GameFlurry::logEvent("one", "Reason", "broken");
	AnalyticsClient::Parameters table;
	table["Reason"] = "broken";
	GameFlurry::logEvent("one", table);
	ASSERT_EQ(3u, client.events().size());
	EXPECT_EQ("plain", client.events()[0].name);
	EXPECT_TRUE(client.events()[0].parameters.empty());
	EXPECT_EQ("one", client.events()[1].name);
	EXPECT_EQ(Pairs({{"Reason", "broken"}}), client.events()[1].parameters);
	// A single name and value arrive just as a table with that one entry does.
	EXPECT_EQ(client.events()[1].parameters, client.events()[2].parameters);
}

TEST_F(GameFlurryTest, EveryTextEndsAtItsFirstZeroByte)
{
	lang::String zeroed;
	// The length is given because a plain literal would be cut at the zero. The text has 5
	// characters, of which only the first 2 may arrive.
	zeroed.assign("ab\0cd", 5);
	ASSERT_EQ(5, zeroed.length());

	GameFlurry::logEvent(zeroed, zeroed, zeroed);
	ASSERT_EQ(1u, client.events().size());
	EXPECT_EQ("ab", client.events()[0].name);
	EXPECT_EQ(Pairs({{"ab", "ab"}}), client.events()[0].parameters);
}

TEST_F(GameFlurryTest, WithoutAnInstalledClientThePlatformClientReceivesTheEvents)
{
	GameFlurry::setClient(nullptr);
	GameFlurryLocalClient& platform = GameFlurryLocalClient::platformClient();
	EXPECT_EQ(&platform, GameFlurry::client());
	// The platform client is shared by the whole process and may already hold events, so only the
	// difference is checked.
	const int before = platform.eventCount();
	GameFlurry::logEvent("dropped nowhere");
	EXPECT_EQ(before + 1, platform.eventCount());
	EXPECT_EQ("dropped nowhere", platform.events().back().name);
}

TEST(GameFlurryLocalClientTest, KeepsOnlyTheLatestEvents)
{
	GameFlurryLocalClient client;
	// Five more than are kept: events 0 to 4 fall out and "5" becomes the oldest, while eventCount
	// goes on counting the dropped ones.
	const int total = GameFlurryLocalClient::KEPT_EVENTS + 5;
	for (int i = 0; i < total; ++i)
		client.logEvent(lang::String(std::to_string(i).c_str()), AnalyticsClient::Parameters());
	EXPECT_EQ(total, client.eventCount());
	ASSERT_EQ(size_t(GameFlurryLocalClient::KEPT_EVENTS), client.events().size());
	EXPECT_EQ("5", client.events().front().name);
	EXPECT_EQ(std::to_string(total - 1), client.events().back().name);
}

TEST(GameFlurryLocalClientTest, KeysOfTheServicesFormAreTwentyUpperCaseLettersAndDigits)
{
	// The refused keys miss the form by one thing each, among them 19 characters, 21 characters,
	// lower case and a space among 20.
	const struct
	{
		const char* key;
		bool valid;
	} cases[] = {
		{"ABCDEFGHIJ0123456789", true},
		{"ZZZZZZZZZZZZZZZZZZZZ", true},
		{"", false},
		{"ABCDEFGHIJ012345678", false},
		{"ABCDEFGHIJ01234567890", false},
		{"abcdefghij0123456789", false},
		{"ABCDEFGHIJ 123456789", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.valid, GameFlurryLocalClient::isValidKey(c.key)) << c.key;
}

TEST(GameFlurryKeysTest, TheEditionFlagChoosesTheKey)
{
	// The keys are shared state, so the former set is put back at the end for the tests that
	// follow.
	const GameFlurryKeys saved = GameFlurryKeys::current();
	EXPECT_EQ(0, saved.forEdition(true).length());
	GameFlurryKeys keys;
	keys.fullKey = "FULL0000000000000000";
	keys.liteKey = "LITE0000000000000000";
	GameFlurryKeys::set(keys);
	EXPECT_EQ(lang::String("LITE0000000000000000"), GameFlurryKeys::current().forEdition(true));
	EXPECT_EQ(lang::String("FULL0000000000000000"), GameFlurryKeys::current().forEdition(false));
	GameFlurryKeys::set(saved);
}

} // namespace
