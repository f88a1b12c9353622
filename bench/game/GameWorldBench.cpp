// The game world's cost per physics step against raw Box2D stepping the same bodies: a pyramid
// of 40 rows (820 unit boxes) on a static ground, built through the game table's functions with a
// material and a strength, with "blockCollision" and "removeBlocks" as small script functions,
// stepped through GameLua::update one fixed step per frame.
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <framework/App.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/ByteArrayInputStream.h>
#include <lua/LuaState.h>
#include <support/ShellQuoted.h>
#include <support/StubContext.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{

const float s_step = GameWorld::FIXED_STEP;
const int s_rows = 40;
/** Boxes stand a skin's width apart (Box2D's polygon radius here is 0.1), rows half a box offset. */
const float s_spacingX = 1.25f;
const float s_spacingY = 1.15f;
const float s_groundY = 2.f;
/** The most steps a pyramid may take to fall asleep. */
const int s_settleSteps = 3000;

class BenchApp : public framework::App
{
public:
	BenchApp() : framework::App(nullptr) {}
	void update(float, gr::Context*, int) override {}
};

/** The scratch folder the game object's save files go to, removed at the end. */
class SaveFolder
{
public:
	SaveFolder()
	{
		char pattern[] = "/tmp/bench-game-XXXXXX";
		if (::mkdtemp(pattern))
			m_path = pattern;
		io::AppDataInputStream::setRootPath(m_path.c_str());
		io::AppDataOutputStream::setRootPath(m_path.c_str());
	}
	~SaveFolder()
	{
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
		if (!m_path.empty())
			std::system(("rm -rf " + fixture::shellQuoted(m_path)).c_str());
	}

private:
	std::string m_path;
};

/** A float as script text that reads back as the same float. */
std::string exact(float value)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%.9g", double(value));
	return text;
}

/** Where box i of row r (0 at the bottom) stands. */
b2Vec2 boxPosition(int row, int i)
{
	const int count = s_rows - row;
	return b2Vec2((i - 0.5f * (count - 1)) * s_spacingX, s_groundY - 0.5f - 0.5f - 0.15f - row * s_spacingY);
}

/** The game object with the pyramid, built by a script as a level would be. */
class GamePyramid
{
public:
	GamePyramid()
	{
		m_game = new GameLua(&m_app, m_appState, nullptr, &m_lua, &m_context);
		m_game->setTable("blockTable", m_game->blockTable());
		run("objects.world = {} objects.joints = {} deadBlocks = {} scoreTable = {blocks = {score = 0}}\n"
			"blockTable.damageFactors = {}\n"
			"hits = 0\n"
			"function blockCollision(a, b, impact, hit) hits = hits + 1 end\n"
			"function removeBlocks() for name in _G.pairs(deadBlocks) do removeObject(name) deadBlocks[name] = nil end "
			"end\n"
			"function update() end\n"
			"createBox('ground', '', 0, " +
			exact(s_groundY) +
			", 100, 1, 0, 0.6, 0, true, false, 0)\n"
			"setPhysicsEnabled(true)");
		std::string script;
		for (int row = 0; row < s_rows; ++row)
		{
			for (int i = 0; i < s_rows - row; ++i)
			{
				const b2Vec2 p = boxPosition(row, i);
				const std::string name = "box" + std::to_string(row) + "_" + std::to_string(i);
				script += "createBox('" + name + "', '', " + exact(p.x) + ", " + exact(p.y) +
					", 1, 1, 1, 0.6, 0, true, false, 1) setMaterial('" + name +
					"', 'wood')\n"
					"objects.world." +
					name + ".material = 'wood' objects.world." + name + ".strength = 1000\n";
			}
		}
		run(script);
	}

	~GamePyramid() { m_game = nullptr; }

	void frame(float dt) { m_game->update(dt); }
	GameLua& game() { return *m_game; }

private:
	SaveFolder m_saves;
	BenchApp m_app;
	GameAppState m_appState;
	StubContext m_context{640, 960, gr::Context::ORIENTATION_0};
	lua::LuaState m_lua;
	lang::Ptr<GameLua> m_game;

	void run(const std::string& text)
	{
		io::ByteArrayInputStream in(text.data(), int(text.size()));
		m_game->read(&in);
	}
};

/** The same bodies in a world of the same settings, stepped by Box2D alone. */
class RawPyramid
{
public:
	RawPyramid() : m_world(b2Vec2(0, 20))
	{
		m_world.SetAllowSleeping(true);
		add(b2Vec2(0, s_groundY), 100, 1, b2_staticBody, 0);
		for (int row = 0; row < s_rows; ++row)
			for (int i = 0; i < s_rows - row; ++i)
				add(boxPosition(row, i), 1, 1, b2_dynamicBody, 1);
	}

	void step() { m_world.Step(s_step, GameWorld::VELOCITY_ITERATIONS, GameWorld::POSITION_ITERATIONS); }
	b2World& world() { return m_world; }

private:
	b2World m_world;

	void add(const b2Vec2& position, float width, float height, b2BodyType type, float density)
	{
		b2BodyDef body;
		body.type = type;
		body.position = position;
		body.angularDamping = 1.f;
		b2PolygonShape shape;
		shape.SetAsBox(width * 0.5f, height * 0.5f);
		b2FixtureDef fixture;
		fixture.shape = &shape;
		fixture.density = density;
		fixture.friction = 0.6f;
		m_world.CreateBody(&body)->CreateFixture(&fixture);
	}
};

int awakeBodies(b2World& world)
{
	int awake = 0;
	for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
		awake += b->IsAwake();
	return awake;
}

void BM_GamePyramidFirst100Steps(benchmark::State& state)
{
	for (auto _ : state)
	{
		state.PauseTiming();
		std::unique_ptr<GamePyramid> pyramid(new GamePyramid);
		state.ResumeTiming();
		for (int i = 0; i < 100; ++i)
			pyramid->frame(s_step);
		state.PauseTiming();
		state.counters["contacts"] = pyramid->game().getNumber("hits");
		state.counters["bodies"] = pyramid->game().world()->GetBodyCount();
		pyramid.reset();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_GamePyramidFirst100Steps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawPyramidFirst100Steps(benchmark::State& state)
{
	for (auto _ : state)
	{
		state.PauseTiming();
		std::unique_ptr<RawPyramid> pyramid(new RawPyramid);
		state.ResumeTiming();
		for (int i = 0; i < 100; ++i)
			pyramid->step();
		state.PauseTiming();
		pyramid.reset();
		state.ResumeTiming();
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RawPyramidFirst100Steps)->Unit(benchmark::kMillisecond)->UseRealTime();

/** Whether the two worlds' bodies, in creation order, stand at the same poses bit for bit. */
bool samePoses(b2World& a, b2World& b)
{
	if (a.GetBodyCount() != b.GetBodyCount())
		return false;
	for (b2Body *x = a.GetBodyList(), *y = b.GetBodyList(); x && y; x = x->GetNext(), y = y->GetNext())
	{
		if (!(x->GetPosition() == y->GetPosition()) || x->GetAngle() != y->GetAngle())
			return false;
	}
	return true;
}

/** Processor time of the calling thread (s): what other processes take does not count. */
double threadSeconds()
{
	timespec t;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

/**
 * The first 100 steps of the game and of raw Box2D in turns (the order alternating), each timed
 * by the thread's processor time, so that a shared machine's load falls on both alike; both
 * sides must end with the same poses. The iteration time is the game's; "ratio" is the median of
 * the turns' game time over raw Box2D's.
 */
void BM_PyramidFirst100StepsInTurns(benchmark::State& state)
{
	std::vector<double> ratios;
	double game = 0, raw = 0;
	int turn = 0;
	for (auto _ : state)
	{
		std::unique_ptr<GamePyramid> gamePyramid(new GamePyramid);
		std::unique_ptr<RawPyramid> rawPyramid(new RawPyramid);
		double gameTime = 0, rawTime = 0;
		for (int side = 0; side < 2; ++side)
		{
			const double start = threadSeconds();
			if ((side + turn) % 2 == 0)
			{
				for (int i = 0; i < 100; ++i)
					gamePyramid->frame(s_step);
				gameTime = threadSeconds() - start;
			}
			else
			{
				for (int i = 0; i < 100; ++i)
					rawPyramid->step();
				rawTime = threadSeconds() - start;
			}
		}
		++turn;
		game += gameTime;
		raw += rawTime;
		ratios.push_back(gameTime / rawTime);
		state.SetIterationTime(gameTime);
		// Both sides must have simulated the very same thing.
		if (!samePoses(*gamePyramid->game().world(), rawPyramid->world()))
			state.SkipWithError("the game's pyramid and raw Box2D's went different ways");
	}
	// The median of the turns' ratios: a burst of load on the machine moves it least.
	std::sort(ratios.begin(), ratios.end());
	state.counters["raw_ms"] = 1e3 * raw / state.iterations();
	state.counters["ratio"] = ratios[ratios.size() / 2];
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PyramidFirst100StepsInTurns)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(41);

/**
 * Steps the pyramid until every body sleeps (at most s_settleSteps steps) and answers the steps it
 * took, -1 when it does not settle. Timing only the steps after that keeps the figure free of the
 * last moving ones.
 */
template <class Pyramid, class Step>
int settle(Pyramid& pyramid, b2World& world, Step step)
{
	int steps = 0;
	for (; steps < s_settleSteps && awakeBodies(world) > 0; ++steps)
		step(pyramid);
	return awakeBodies(world) == 0 ? steps : -1;
}

/** Steps of a settled pyramid, whose bodies all sleep. */
void BM_GamePyramidSettled(benchmark::State& state)
{
	GamePyramid pyramid;
	const int settledAfter = settle(pyramid, *pyramid.game().world(), [](GamePyramid& p) { p.frame(s_step); });
	if (settledAfter < 0)
		state.SkipWithError("the pyramid did not settle");
	state.counters["settled_after"] = settledAfter;
	for (auto _ : state)
		pyramid.frame(s_step);
	state.counters["awake"] = awakeBodies(*pyramid.game().world());
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GamePyramidSettled)->Unit(benchmark::kMicrosecond);

void BM_RawPyramidSettled(benchmark::State& state)
{
	RawPyramid pyramid;
	const int settledAfter = settle(pyramid, pyramid.world(), [](RawPyramid& p) { p.step(); });
	if (settledAfter < 0)
		state.SkipWithError("the pyramid did not settle");
	state.counters["settled_after"] = settledAfter;
	for (auto _ : state)
		pyramid.step();
	state.counters["awake"] = awakeBodies(pyramid.world());
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawPyramidSettled)->Unit(benchmark::kMicrosecond);

/**
 * A frame without a step over 820 awake boxes: drawn poses, the object pass (publishing to the
 * scripts, the per-object rules), the motion flags and the "update" script. Per object.
 */
void BM_GameFramePassPerObject(benchmark::State& state)
{
	GamePyramid pyramid;
	for (int i = 0; i < 20; ++i)
		pyramid.frame(s_step);
	const int awake = awakeBodies(*pyramid.game().world());
	for (auto _ : state)
		pyramid.frame(0);
	state.counters["awake"] = awake;
	state.SetItemsProcessed(state.iterations() * pyramid.game().objects().size());
}
BENCHMARK(BM_GameFramePassPerObject)->Unit(benchmark::kMicrosecond);

} // namespace
