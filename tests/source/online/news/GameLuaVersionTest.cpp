#include "GameTestSupport.h"
#include <online/news/UpdateNoticeSettings.h>
#include <mopt-core/net/LoopbackServer.h>

using gametest::GameTest;
using nettest::LoopbackServer;

namespace
{

std::string okReply(const std::string& body)
{
	return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

/** The update service at the server, for the scope of a test. */
class ServiceAt
{
public:
	explicit ServiceAt(const LoopbackServer& server) { use("127.0.0.1:" + std::to_string(server.port())); }
	~ServiceAt() { UpdateNoticeSettings::set(UpdateNoticeSettings::ofBuild()); }
	static void use(const std::string& host)
	{
		UpdateNoticeSettings settings;
		settings.host = host.c_str();
		UpdateNoticeSettings::set(settings);
	}
};

class UpdateNoticeTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		run("calls = 0\n"
			"function update(dt) end\n"
			"function latestVersionNumberReceived(latest, url) calls = calls + 1 received = latest .. ' ' .. url "
			"end\n");
	}

	void TearDown() override
	{
		// The next test finds the build's settings in force, whatever this one set.
		UpdateNoticeSettings::set(UpdateNoticeSettings::ofBuild());
		GameTest::TearDown();
	}

	/** Asks the service, waits for the worker to end, then runs one frame; what the scripts received. */
	std::string askAndRunAFrame()
	{
		game->requestLatestVersionNumber();
		game->waitForVersionRequest();
		game->update(0);
		return game->getNumber("calls") > 0 ? game->getString("received").c_str() : "<nothing>";
	}
};

} // namespace

TEST_F(UpdateNoticeTest, WellFormedRepliesReachTheScriptsOnceAndMalformedOnesNever)
{
	const struct
	{
		const char* reply;
		const char* received;
	} cases[] = {
		{"status=1&latest=1.2.0&url=http://example.com/get&other=x", "1.2.0 http://example.com/get"},
		{"status=1&latest=1.3.0&url=http://example.com/new&", "1.3.0 http://example.com/new"}, // a final "&" makes 4
		{"status=1&latest=1.4.0&url=http://example.com/x", "<nothing>"}, // 3 parts
		{"", "<nothing>"}, // one empty part
		{"status=0&latest=2.0&url=http://example.com/d=1&x", "2.0 http://example.com/d"}, // cut at "="
		{"a&b&c&d", "2.0 http://example.com/d"}, // no keys: the old texts
		{"status=1&latest=3&url=u&x=y&latest=4&b&c&d", "4 u"}, // 8 parts, the last value counts
	};
	for (const auto& c : cases)
	{
		run("calls = 0");
		LoopbackServer server(okReply(c.reply));
		ServiceAt service(server);
		EXPECT_EQ(c.received, askAndRunAFrame()) << c.reply;
		game->update(0);
		EXPECT_FLOAT_EQ(std::string(c.received) == "<nothing>" ? 0.f : 1.f, game->getNumber("calls")) << c.reply;
	}
}

TEST_F(UpdateNoticeTest, RepliesThatAreNotDocumentsOrTooLongGiveNothing)
{
	const std::string body = "status=1&latest=9&url=u&x";
	const std::string cases[] = {
		"HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
		"HTTP/1.1 200 OK\r\nContent-Length: 999999999\r\n\r\n" + body,
		"garbage",
	};
	for (const std::string& reply : cases)
	{
		LoopbackServer server(reply);
		ServiceAt service(server);
		EXPECT_EQ("<nothing>", askAndRunAFrame()) << reply;
	}
	// A body read to the close (no length announced) counts.
	LoopbackServer server("HTTP/1.0 200 OK\r\n\r\n" + body);
	ServiceAt service(server);
	EXPECT_EQ("9 u", askAndRunAFrame());
}

TEST_F(UpdateNoticeTest, TheQueryCarriesTheScriptsVersionSafelyAndNothingIsAskedWithoutAService)
{
	const struct
	{
		const char* version;
		const char* query;
	} cases[] = {
		{"nil", "version=1.0.0"},
		{"3", "version=1.0.0"}, // a number is not a version text
		{"'2.5'", "version=2.5"},
		{"'1.0 beta&x=1'", "version=1.0%20beta%26x%3D1"},
	};
	for (const auto& c : cases)
	{
		run(std::string("gameVersionNumber = ") + c.version);
		LoopbackServer server(okReply("status=1&latest=1&url=u&"));
		ServiceAt service(server);
		askAndRunAFrame();
		EXPECT_EQ("GET /drm/checklatest.php?" + std::string(c.query) +
				"&debugVersion=1.1.0 HTTP/1.1\r\n"
				"Host: 127.0.0.1:" +
				std::to_string(server.port()) + "\r\nAccept: */*\r\nConnection: close\r\n\r\n",
			server.request())
			<< c.version;
	}

	// Without a service host the request does nothing at all.
	run("calls = 0");
	ServiceAt::use("");
	EXPECT_EQ("<nothing>", askAndRunAFrame());
}

TEST_F(UpdateNoticeTest, TheHostIsTheBuildsUnlessThePlayersFileNamesOne)
{
	// The build's setting (CMake MOPT_UPDATE_HOST, which this test program is given too) is in
	// force until other settings are set.
	EXPECT_STREQ(MOPT_BUILD_UPDATE_HOST, UpdateNoticeSettings::ofBuild().host.c_str());
	EXPECT_STREQ(MOPT_BUILD_UPDATE_HOST, UpdateNoticeSettings::current().host.c_str());

	const std::string playerFile = appDataDir + UpdateNoticeSettings::PLAYER_FILE;
	ServiceAt::use("");
	LoopbackServer server(okReply("status=1&latest=7.0&url=http://example.com/7&"));
	const std::string host = "127.0.0.1:" + std::to_string(server.port());
	const struct
	{
		const char* what;
		std::string text;
		std::string used;
	} cases[] = {
		{"no file", "", ""},
		{"an empty line", "\n", ""},
		{"the host on its line", host + "\n# what follows is not read\n", host},
		{"the host with spaces around it", "  " + host + " \r\n", host},
	};
	for (const auto& c : cases)
	{
		::unlink(playerFile.c_str());
		if (c.what != std::string("no file"))
			putAppData(UpdateNoticeSettings::PLAYER_FILE, c.text);
		EXPECT_EQ(c.used, UpdateNoticeSettings::hostForRequests().c_str()) << c.what;
	}
	// The player's host wins over the one in force.
	ServiceAt::use("192.0.2.1:9");
	EXPECT_EQ("7.0 http://example.com/7", askAndRunAFrame());
	EXPECT_EQ(0u, server.request().find("GET /drm/checklatest.php?"));
	::unlink(playerFile.c_str());
	EXPECT_STREQ("192.0.2.1:9", UpdateNoticeSettings::hostForRequests().c_str());
}

TEST_F(UpdateNoticeTest, AStalledRequestGivesWayToANewOneAndNeverHoldsTheGameObjectsEnd)
{
	LoopbackServer stalled("", LoopbackServer::STALL);
	{
		ServiceAt service(stalled);
		game->requestLatestVersionNumber();
		ASSERT_TRUE(stalled.waitForRequest());
	}
	// The new request cancels the stalled one; only its own answer arrives.
	LoopbackServer answering(okReply("status=1&latest=5.0&url=http://example.com/5&"));
	ServiceAt service(answering);
	EXPECT_EQ("5.0 http://example.com/5", askAndRunAFrame());
	EXPECT_EQ(0u, stalled.request().find("GET /drm/checklatest.php?"));

	// Ending the game object while a request stalls cancels it instead of waiting out the time-out.
	LoopbackServer again("", LoopbackServer::STALL);
	ServiceAt::use("127.0.0.1:" + std::to_string(again.port()));
	game->requestLatestVersionNumber();
	ASSERT_TRUE(again.waitForRequest());
	game = nullptr;
	EXPECT_FALSE(again.request().empty());
}
