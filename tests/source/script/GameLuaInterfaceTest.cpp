/*
 * Runs short scripts against the game object and checks what the native functions do to the shell,
 * the application state and the game itself. The fixture swaps in an application whose shell logs
 * requests, so a test can compare them and their order as one text. Globals that a script assigns
 * land in the game table, which is how results get back to C++. One test builds its own game on an
 * application without a shell.
 */
#include "GameTestSupport.h"

namespace
{

/** A game object whose application has a recording shell. */
class GameInterfaceTest : public gametest::GameTest
{
protected:
	gametest::RecordingOS os;

	void SetUp() override
	{
		GameTest::SetUp();
		// The swap has to come before makeGame, so that the game is built on the application with
		// the recording shell.
		app.reset(new gametest::QuietApp(&os));
		app->setDataPath(dataDir.c_str());
		makeGame();
	}

	std::string shell() const
	{
		std::string all;
		for (const std::string& line : os.log)
			all += line + "; ";
		return all;
	}
};

/** An application object without a shell. */
class AppWithoutShell : public framework::App
{
public:
	AppWithoutShell() : framework::App(nullptr) {}
	void update(float, gr::Context*, int) override {}
};

} // namespace

TEST_F(GameInterfaceTest, WindowMouseAndSleepRequestsGoToTheShell)
{
	run("setResolution(480.9, 320.2) setGameOn(true) setGameOn(false) setFullScreenMode(false)\n"
		"captureMouse(true) full = isInFullScreenMode() captured = isMouseCaptured()\n"
		"clicks = doesMouseClickSetsTouchCount() goToTaskSwitcherLua()");
	// Sizes lose their fraction, 480.9 becoming 480, and setGameOn passes on its opposite: a
	// running game does not allow sleep. goToTaskSwitcherLua leaves no entry, or this exact
	// comparison would fail.
	EXPECT_EQ("resolution 480x320; sleep allowed 0; sleep allowed 1; fullscreen 0; capture mouse 1; ", shell());
	EXPECT_TRUE(game->getBoolean("full"));
	// The result is the shell's own flag, still false, and not the request just made. isBoolean
	// makes sure that a false was really returned.
	EXPECT_TRUE(game->isBoolean("captured"));
	EXPECT_FALSE(game->getBoolean("captured"));
	EXPECT_TRUE(game->isBoolean("clicks"));
	EXPECT_FALSE(game->getBoolean("clicks"));
	os.mouseCaptured = true;
	run("captured = isMouseCaptured() setResolution(0/0, 1e30)");
	EXPECT_TRUE(game->getBoolean("captured"));
	// Not a number becomes 0, and 1e30 stops at the largest int.
	EXPECT_EQ("resolution 0x2147483647", os.log.back());

	run("requestExit()");
	EXPECT_TRUE(app->quitRequested());
	EXPECT_EQ(0, app->exitCode());
}

TEST_F(GameInterfaceTest, TheBackgroundColourPacksClampedComponents)
{
	EXPECT_EQ(int(0xFFFFFFFF), game->getBGColor());
	// Components are clamped to 0 to 255, lose their fraction and are packed as red, green, blue:
	// 300 gives FF, -5 gives 00 and 127.9 gives 7F. Not a number counts as 0, and the infinities
	// go to the nearest end.
	const std::pair<const char*, int> cases[] = {
		{"300, -5, 127.9", 0x00FF007F}, {"1, 2, 3", 0x00010203}, {"0/0, 1/0, -1/0", 0x0000FF00}};
	for (const auto& c : cases)
	{
		run(std::string("setBGColor(") + c.first + ")");
		EXPECT_EQ(c.second, game->getBGColor()) << c.first;
	}
}

TEST_F(GameInterfaceTest, CameraAndZoomFunctionsSetTheGameAndTheApplication)
{
	run("setTopLeft(12, -3) setPhysicsSimulationScale(0.5) setMaxWorldScale(4)\n"
		"enableSmoothZooming(false) setIsMultitouchMouseWheelSimulationEnabled(true) setWorldScale(2.5)");
	EXPECT_EQ(12.f, game->topLeftX());
	EXPECT_EQ(-3.f, game->topLeftY());
	EXPECT_EQ(0.5f, game->physicsSimulationScale());
	EXPECT_EQ(2.5f, game->worldScale());
	const GameAppState& state = app->state;
	EXPECT_EQ(4.f, state.maxContinuingScale);
	EXPECT_FALSE(state.smoothZoomEnabled);
	EXPECT_TRUE(state.multitouchWheelSimulation);
	EXPECT_EQ(2.5f, state.scale);
	EXPECT_EQ(2.5f, state.previousScale);
}

TEST_F(GameInterfaceTest, WithoutAShellTheWindowRequestsChangeNothingAndZoomGoesToTheStateGiven)
{
	// The fixture's game goes first, since the new one uses the same Lua state and context.
	game = nullptr;
	AppWithoutShell plain;
	GameAppState given;
	game = new GameLua(&plain, given, nullptr, &lua, &context);
	run("setResolution(1, 2) setGameOn(true) setFullScreenMode(true) captureMouse(true)\n"
		"full = isInFullScreenMode() captured = isMouseCaptured()\n"
		"setMaxWorldScale(4) enableSmoothZooming(false) setWorldScale(3)\n"
		"setIsMultitouchMouseWheelSimulationEnabled(true)");
	EXPECT_FALSE(game->getBoolean("full"));
	EXPECT_FALSE(game->getBoolean("captured"));
	EXPECT_EQ(3.f, game->worldScale());
	EXPECT_EQ(3.f, given.scale);
	EXPECT_EQ(4.f, given.maxContinuingScale);
	EXPECT_FALSE(given.smoothZoomEnabled);
	EXPECT_TRUE(given.multitouchWheelSimulation);
	// The fixture's application keeps its own state untouched.
	EXPECT_EQ(1.f, app->state.scale);
	EXPECT_TRUE(os.log.empty());
	// The game was built on the locals plain and given, so it must end before they do.
	game = nullptr;
}

TEST_F(GameInterfaceTest, PhysicsAndEditingSwitchesAndGameParameters)
{
	run("before = isPhysicsEnabled() setPhysicsEnabled(true) after = isPhysicsEnabled() setEditing(true)");
	EXPECT_TRUE(game->isBoolean("before"));
	EXPECT_FALSE(game->getBoolean("before"));
	EXPECT_TRUE(game->getBoolean("after"));
	EXPECT_TRUE(game->isEditing());

	// None of these is a table with a boolean under that name: the number 1 does not count as
	// true, and a missing argument is no error.
	for (const char* unchanged : {"setGameParameters(5)", "setGameParameters({})",
			 "setGameParameters({deterministicPhysics = 1})", "setGameParameters()"})
	{
		run(unchanged);
		EXPECT_FALSE(game->isDeterministicPhysics()) << unchanged;
	}
	run("setGameParameters({deterministicPhysics = true}) n = _G.select('#', setGameParameters(1))");
	EXPECT_TRUE(game->isDeterministicPhysics());
	EXPECT_EQ(0.f, game->getNumber("n"));
	run("setGameParameters({deterministicPhysics = false})");
	EXPECT_FALSE(game->isDeterministicPhysics());
}

TEST_F(GameInterfaceTest, DiagnosticsAndThrownExceptions)
{
	lua::LuaStackRestore restore(&lua);
	const int top = lua.top();
	// The text holds format marks and must still print without failing. pcall turns the native
	// exception into a false result.
	run("print('%s %d {0}') printGlobals() ok = _G.pcall(throwException, 'ignored')");
	EXPECT_EQ(top, lua.top());
	EXPECT_FALSE(game->getBoolean("ok"));
	try
	{
		run("throwException('text')");
		ADD_FAILURE();
	}
	catch (const lang::Exception& e)
	{
		EXPECT_STREQ("", e.getMessage().format().c_str());
	}
	// Typed arguments are strict; extra ones are ignored.
	EXPECT_THROW(run("print(5)"), lua::LuaException);
	EXPECT_NO_THROW(run("setTopLeft(1, 2, 'extra')"));
}

TEST_F(GameInterfaceTest, DrawingActivationAndStartUpAssetsCallTheirScripts)
{
	run("log = ''\n"
		"function draw() log = log .. 'draw ' end\n"
		"function gamePaused() log = log .. 'paused ' end\n"
		"function gameResumed() log = log .. 'resumed ' end\n"
		"function createStartUpAssets() log = log .. 'assets ' end");
	game->draw();
	// Before the game logic is loaded nobody hears of activations.
	game->activate(false);
	game->activate(true);
	game->createAssets();
	EXPECT_STREQ("draw assets ", game->getString("log").c_str());

	ship("/gamelogic.lua", "function updateValues() end");
	// Compiling sets the loaded flag that lets activations through; the functions defined earlier
	// stay in the game table.
	game->compile(app->path("/gamelogic.lua"));
	ASSERT_TRUE(game->isGameLogicLoaded());
	game->activate(false);
	game->activate(true);
	EXPECT_STREQ("draw assets paused resumed ", game->getString("log").c_str());
}
