// "clipText" on texts of 500 to 4000 characters: the time to break one text into lines of a box
// 200 pixels wide in a bitmap font, through the game object as a script's call reaches it (the
// text looked up, converted to UTF-16 once, measured and broken, the lines handed to the scripts).
// The font's glyphs are 2 to 10 pixels wide with a tracking of 1; the text is words of 1 to 12
// letters between spaces, with now and then a hyphen or a line break.
#include <script/GameLua.h>
#include <framework/App.h>
#include <game/Resources.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lua/LuaState.h>
#include <support/ProportionalFont.h>
#include <support/ScratchFolder.h>
#include <support/StubContext.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace
{

class ClipApp : public framework::App
{
public:
	ClipApp() : framework::App(nullptr) {}
	void update(float, gr::Context*, int) override {}
};

/** About n characters of words and breaks, the same for every run. */
std::string proseOf(int n)
{
	uint32_t seed = 12345;
	const auto next = [&seed](uint32_t m) {
		seed = seed * 1664525u + 1013904223u;
		return (seed >> 8) % m;
	};
	std::string s;
	while (int(s.size()) < n)
	{
		const uint32_t length = 1 + next(12);
		for (uint32_t i = 0; i < length; ++i)
			s += char('a' + next(26));
		const uint32_t pick = next(20);
		s += pick == 0 ? "-" : (pick == 1 ? "\n" : " ");
	}
	s.resize(size_t(n));
	return s;
}

/** A game object whose registry's current font is the bitmap font described above. */
class ClippingGame
{
public:
	ClippingGame() : m_scratch("bench-clip")
	{
		io::AppDataInputStream::setRootPath(m_scratch.path().c_str());
		io::AppDataOutputStream::setRootPath(m_scratch.path().c_str());
		const std::string font = fixture::writeProportionalFont(m_scratch.path());
		m_resources = new game::Resources(&m_context);
		m_resources->createBitmapFont(font.c_str(), false);
		m_resources->useFont("font");
		m_game = new GameLua(&m_app, m_appState, m_resources, &m_lua, &m_context);
	}

	~ClippingGame()
	{
		m_game = nullptr;
		m_resources = nullptr;
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}

	GameLua& game() { return *m_game; }

private:
	fixture::ScratchFolder m_scratch;
	ClipApp m_app;
	GameAppState m_appState;
	StubContext m_context{640, 960, gr::Context::ORIENTATION_0};
	lua::LuaState m_lua;
	lang::Ptr<game::Resources> m_resources;
	lang::Ptr<GameLua> m_game;
};

void BM_ClipText(benchmark::State& state)
{
	ClippingGame clipping;
	const lang::String text = proseOf(int(state.range(0))).c_str();
	for (auto _ : state)
		clipping.game().clipText("NO SET", text, 200);
	state.counters["lines"] = clipping.game().getTable("clippedText").getTable("lines").size();
}
BENCHMARK(BM_ClipText)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

} // namespace
