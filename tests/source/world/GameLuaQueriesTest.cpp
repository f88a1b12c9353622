#include "GameTestSupport.h"
#include <algorithm>

namespace
{

/** Static ground at y = 10, a box "a" at the origin, a circle "c" at (5, 0) and a static "post" at (-5, 0). */
class GameQueriesTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		run("objects.world = {}\n"
			"createBox('ground', '', 0, 10, 20, 1, 0, 0, 0, true, false, 0)\n"
			"createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createCircle('c', '', 5, 0, 0.5, 1, 0, 0, true, false, 0)\n"
			"createBox('post', '', -5, 0, 1, 1, 0, 0, 0, true, false, 0)");
	}

	/** The names a query answers, sorted and joined by spaces. */
	std::string answer(const std::string& call)
	{
		run("result = " + call +
			"\n"
			"count, names = 0, {}\n"
			"for i, name in _G.ipairs(result) do count = i names[i] = name end\n"
			"_G.table.sort(names) joined = _G.table.concat(names, ' ')");
		EXPECT_EQ(game->getTable("result").size(), int(game->getNumber("count"))) << call;
		return game->getString("joined").c_str();
	}
};

} // namespace

TEST_F(GameQueriesTest, BoxesAnswerEveryObjectWhoseBoundsTheyTouch)
{
	const std::pair<const char*, const char*> cases[] = {
		{"{x = 0, y = 10, left = -1, right = 1, down = -1, up = 1}", "ground"},
		{"{x = 0, y = 0, left = -6, right = 6, down = -1, up = 1}", "a c post"},
		// A box of no size is a point: the bounds that hold it.
		{"{x = 0, y = 0}", "a"},
		{"{x = 5.4, y = 0.4}", "c"},
		{"{x = 50, y = 50}", ""},
		// Degenerate and undefined boxes answer nothing.
		{"{x = 0, y = 0, left = 1, right = -1, down = -1, up = 1}", ""},
		{"{x = 0, y = 0, left = -1, right = 1, down = 1, up = -1}", ""},
		{"{x = 0/0, y = 0, left = -100, right = 100, down = -100, up = 100}", ""},
		{"{x = 0, y = 0, left = -1/0, right = 1/0, down = -100, up = 100}", ""},
		{"{x = 3e38, y = 0, left = -1, right = 3e38, down = -1, up = 1}", ""},
		// Far but finite is a query like any other.
		{"{x = 0, y = 0, left = -1e30, right = 1e30, down = -1e30, up = 1e30}", "a c ground post"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.second, answer(std::string("getIntersectingObjects(") + c.first + ")")) << c.first;
}

TEST_F(GameQueriesTest, RaysAnswerTheMovingObjectsTheyCross)
{
	const std::pair<const char*, const char*> cases[] = {
		{"{x1 = -10, y1 = 10, x2 = 10, y2 = 10}", ""}, // only the static ground
		{"{x1 = -10, y1 = 0, x2 = 10, y2 = 0}", "a c"},
		{"{x1 = 10, y1 = 0, x2 = 4, y2 = 0}", "c"},
		{"{x1 = 0, y1 = -5, x2 = 0, y2 = 5}", "a"},
		{"{x1 = 0, y1 = 5, x2 = 0, y2 = 5}", ""},
		{"{x1 = 0/0, y1 = 0, x2 = 10, y2 = 0}", ""},
		{"{x1 = -1/0, y1 = 0, x2 = 10, y2 = 0}", ""},
		{"{x1 = -3e38, y1 = 0, x2 = 3e38, y2 = 0}", ""},
		{"{x1 = 0, y1 = 0, x2 = 1e-30, y2 = 0}", ""},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.second, answer(std::string("getRayCastedObjects(") + c.first + ")")) << c.first;

	// Each crossed object once, in the order Box2D meets them.
	run("r = getRayCastedObjects({x1 = -10, y1 = 0, x2 = 10, y2 = 0})");
	EXPECT_EQ(2, game->getTable("r").size());
	EXPECT_NE(game->getTable("r").getString(1), game->getTable("r").getString(2));
}

TEST_F(GameQueriesTest, QueriesTakeATableAndAnswerAnEmptyOneForNothing)
{
	run("empty = getIntersectingObjects({x = 100, y = 100})");
	EXPECT_TRUE(game->isTable("empty"));
	EXPECT_EQ(0, game->getTable("empty").size());
	for (const char* call : {"getIntersectingObjects(5)", "getRayCastedObjects()", "getRayCastedObjects('x')"})
	{
		try
		{
			run(call);
			ADD_FAILURE() << call;
		}
		catch (const lua::LuaException& e)
		{
			EXPECT_NE(std::string::npos, std::string(e.getMessage().format().c_str()).find("Excepted type TABLE"))
				<< call;
		}
	}
}
