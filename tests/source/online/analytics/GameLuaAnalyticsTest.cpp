/*
 * Calls the analytics functions from scripts and compares what reaches the recording client,
 * written as the event name with its parameters in braces.
 */
#include "GameTestSupport.h"
#include <lua/LuaException.h>

using gametest::GameTest;

TEST_F(GameTest, TheScriptsAnalyticsEventsReachTheClientWithTheirStringParameters)
{
	makeGame();
	run("logFlurryEvent('Level started')\n"
		"logFlurryEventWithParam('Level won', 'level', '3')\n"
		"won = { level = '3' }\n"
		"logFlurryEventWithParams('Level won', 'won')\n"
		"mixed = { a = '1', b = 2, [3] = 'x' }\n"
		"logFlurryEventWithParams('Mixed', 'mixed')\n");
	// The parameters are passed as the name of a global table. Of "mixed" only a = '1' survives,
	// since b holds a number and the last entry has a number as its key.
	const std::vector<std::string> expected = {
		"Level started{}", "Level won{level=3;}", "Level won{level=3;}", "Mixed{a=1;}"};
	EXPECT_EQ(expected, analytics.events);

	// A field that is not a table is a script error, and nothing is logged.
	analytics.events.clear();
	EXPECT_THROW(run("notATable = 'x' logFlurryEventWithParams('Bad', 'notATable')"), lua::LuaException);
	EXPECT_THROW(run("logFlurryEventWithParams('Bad', 'missing')"), lua::LuaException);
	EXPECT_THROW(run("logFlurryEvent(5)"), lua::LuaException);
	EXPECT_TRUE(analytics.events.empty());
}
