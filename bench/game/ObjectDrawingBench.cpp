// A frame of N sprites from one sheet drawn through the game's object drawing ("drawGameNative":
// the z-order walk, the render state per object, each sprite into the context's batcher, one
// flush at present) against the floor: a hand-written GLES 1.1 loop that computes the same turned
// quads into one vertex array and draws it with one call.
//
// Two renderers: the headless Mesa llvmpipe context, where every frame ends with glFinish so that
// both sides include the rasterisation, run with the rasteriser on the calling thread
// (LP_NUM_THREADS=0: on a shared machine its worker threads turn frame times into waits); and a GL
// that only counts calls, which leaves the CPU cost of each side alone. Counters per frame: draw
// calls and heap allocations through operator new, counted over frames after warm-up.
#include "support/CountingGL.h"
#include <script/GameLua.h>
#include <framework/App.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <gr/Image.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/GLDispatch.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lua/LuaState.h>
#include <support/HeadlessGL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

long s_allocations = 0;

} // namespace

// Every allocation through operator new in this program is counted.
__attribute__((noinline)) void* operator new(size_t size)
{
	++s_allocations;
	if (void* p = malloc(size > 0 ? size : 1))
		return p;
	throw std::bad_alloc();
}

__attribute__((noinline)) void* operator new[](size_t size)
{
	++s_allocations;
	if (void* p = malloc(size > 0 ? size : 1))
		return p;
	throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept { free(p); }
__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { free(p); }
__attribute__((noinline)) void operator delete[](void* p, size_t) noexcept { free(p); }

namespace
{

const int WIDTH = 480, HEIGHT = 320;
const int SHEET = 512, SPRITE = 32, PER_ROW = SHEET / SPRITE;
const float PIXELS_PER_UNIT = 20;

void noPresent() {}

class QuietApp : public framework::App
{
public:
	QuietApp() : framework::App(nullptr) {}
	void update(float, gr::Context*, int) override {}
};

enum Renderer
{
	LLVMPIPE,
	COUNTING
};

/** The real GL (llvmpipe, rasterising on this thread) or the counting one. */
std::unique_ptr<HeadlessGL> makeGL(Renderer renderer)
{
	if (renderer == COUNTING)
	{
		bench::CountingGL::install();
		return nullptr;
	}
	setenv("LP_NUM_THREADS", "0", 1);
	// A counting benchmark before this one left its GL in place.
	gr::gGL = gr::platformGL();
	return std::unique_ptr<HeadlessGL>(new HeadlessGL(WIDTH, HEIGHT));
}

void endFrame() { gr::gGL.glFinish(); }

/** The sheet's pixels, 0xAARRGGBB: opaque squares with a translucent border, a colour per sprite. */
std::vector<uint32_t> sheetPixels()
{
	std::vector<uint32_t> pixels(size_t(SHEET) * SHEET);
	for (int y = 0; y < SHEET; ++y)
		for (int x = 0; x < SHEET; ++x)
		{
			const int u = x % SPRITE, v = y % SPRITE;
			const bool border = u < 2 || v < 2 || u >= SPRITE - 2 || v >= SPRITE - 2;
			const uint32_t colour = uint32_t((x / SPRITE) * 16) << 16 | uint32_t((y / SPRITE) * 16) << 8 | 0x80u;
			pixels[size_t(y) * SHEET + x] = (border ? 0x80000000u : 0xFF000000u) | colour;
		}
	return pixels;
}

/** Where object i stands (physics units): spread over the screen and a little beyond, each turned its own way. */
struct Pose
{
	float x, y, angle;
};

Pose poseOf(int i)
{
	return {float((i * 37) % (WIDTH + 40) - 20) / PIXELS_PER_UNIT,
		float((i * 53) % (HEIGHT + 40) - 20) / PIXELS_PER_UNIT, float(i % 17) * 0.37f};
}

/** A game object with n boxes in three z orders, each showing a sprite of one sheet. */
struct GameScene
{
	std::unique_ptr<HeadlessGL> gl;
	lang::Ptr<gr::EGL_Context> context;
	lang::Ptr<game::Resources> resources;
	lang::Ptr<game::SpriteSheet> sheet;
	lua::LuaState lua;
	QuietApp app;
	GameAppState appState;
	lang::Ptr<GameLua> game;

	GameScene(Renderer renderer, int n) : gl(makeGL(renderer))
	{
		// The game object reads and writes its save files in the application-data folder.
		const char* tmp = getenv("TMPDIR");
		const lang::String scratch = tmp != nullptr && *tmp ? tmp : "/tmp";
		io::AppDataInputStream::setRootPath(scratch);
		io::AppDataOutputStream::setRootPath(scratch);
		context = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0, &noPresent);
		lang::Ptr<gr::Image> image = context->createImage(SHEET, SHEET, 0, gr::SurfaceFormat::A8R8G8B8, nullptr);
		const std::vector<uint32_t> pixels = sheetPixels();
		image->blt(
			0, 0, pixels.data(), SHEET * 4, 0, SHEET, SHEET, gr::SurfaceFormat::A8R8G8B8, nullptr, gr::SurfaceFormat());
		sheet = new game::SpriteSheet(image);
		for (int k = 0; k < PER_ROW * PER_ROW; ++k)
			sheet->createSprite(("s" + std::to_string(k)).c_str(), (k % PER_ROW) * SPRITE, (k / PER_ROW) * SPRITE,
				SPRITE, SPRITE, SPRITE / 2, SPRITE / 2);
		resources = new game::Resources(context);
		resources->addSpritesToRegistry(sheet, "sheet");
		game = new GameLua(&app, appState, resources, &lua, context);
		game->getTable("objects").setTable("world", lua::LuaTable(&lua));
		for (int i = 0; i < n; ++i)
		{
			const Pose p = poseOf(i);
			const std::string name = "o" + std::to_string(i);
			game->createBoxLua(name.c_str(), ("s" + std::to_string(i % (PER_ROW * PER_ROW))).c_str(), p.x, p.y, 1.6f,
				1.6f, 0, 0, 0, true, false, float(i % 3));
			game->getObject(name.c_str())->angle = p.angle; // as the frame update leaves it
		}
	}

	~GameScene()
	{
		game = nullptr;
		resources = nullptr;
		sheet = nullptr;
		context = nullptr;
	}

	void frame()
	{
		context->clear(0xFF000000u, true, true, false);
		game->drawGame();
		context->present();
		endFrame();
	}
};

/**
 * The floor: the same turned quads, in the game's drawing order (z order 0, 1, 2, each in order of
 * creation), written straight into one interleaved array and drawn with one call.
 */
struct HandScene
{
	std::unique_ptr<HeadlessGL> gl;
	GLuint texture = 0;
	std::vector<Pose> poses;
	std::vector<int> indices;
	std::vector<float> vertices;

	HandScene(Renderer renderer, int n) : gl(makeGL(renderer)), vertices(size_t(n) * 6 * 5)
	{
		using gr::gGL;
		gGL.glGenTextures(1, &texture);
		gGL.glBindTexture(GL_TEXTURE_2D, texture);
		std::vector<uint32_t> rgba = sheetPixels();
		for (uint32_t& p : rgba) // 0xAARRGGBB to the bytes R, G, B, A
			p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
		gGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SHEET, SHEET, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
		gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		gGL.glViewport(0, 0, WIDTH, HEIGHT);
		for (int z = 0; z < 3; ++z)
			for (int i = z; i < n; i += 3)
				poses.push_back(poseOf(i)), indices.push_back(i);
	}

	~HandScene() { gr::gGL.glDeleteTextures(1, &texture); }

	void frame()
	{
		using gr::gGL;
		gGL.glClearColor(0, 0, 0, 1);
		gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
		const float kx = 2.0f / WIDTH, ky = -2.0f / HEIGHT, inv = 1.0f / SHEET, h = SPRITE / 2;
		float* v = vertices.data();
		int count = 0;
		for (size_t i = 0; i < poses.size(); ++i)
		{
			const Pose& p = poses[i];
			const float cx = p.x * PIXELS_PER_UNIT, cy = p.y * PIXELS_PER_UNIT;
			const float c = std::cos(p.angle), s = std::sin(p.angle);
			const float du[4] = {-h, h, -h, h}, dv[4] = {-h, -h, h, h};
			float x[4], y[4];
			float minX = 2, maxX = -2, minY = 2, maxY = -2;
			for (int k = 0; k < 4; ++k)
			{
				x[k] = (cx + du[k] * c - dv[k] * s) * kx - 1;
				y[k] = (cy + du[k] * s + dv[k] * c) * ky + 1;
				minX = std::fmin(minX, x[k]), maxX = std::fmax(maxX, x[k]);
				minY = std::fmin(minY, y[k]), maxY = std::fmax(maxY, y[k]);
			}
			if (maxX < -1 || minX >= 1 || maxY < -1 || minY >= 1)
				continue;
			const int k = indices[i] % (PER_ROW * PER_ROW);
			const float u0 = float((k % PER_ROW) * SPRITE) * inv, u1 = u0 + SPRITE * inv;
			const float v0 = float((k / PER_ROW) * SPRITE) * inv, v1 = v0 + SPRITE * inv;
			const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
			static const int order[6] = {0, 1, 2, 2, 1, 3};
			for (int corner : order)
			{
				*v++ = x[corner], *v++ = y[corner], *v++ = 0.001f;
				*v++ = uv[corner][0], *v++ = uv[corner][1];
			}
			count += 6;
		}
		gGL.glEnable(GL_TEXTURE_2D);
		gGL.glBindTexture(GL_TEXTURE_2D, texture);
		gGL.glEnable(GL_BLEND);
		gGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		gGL.glEnableClientState(GL_VERTEX_ARRAY);
		gGL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		gGL.glVertexPointer(3, GL_FLOAT, 20, vertices.data());
		gGL.glTexCoordPointer(2, GL_FLOAT, 20, vertices.data() + 3);
		gGL.glDrawArrays(GL_TRIANGLES, 0, count);
		endFrame();
	}
};

template <class Scene>
void runFrames(benchmark::State& state, Renderer renderer)
{
	const int n = int(state.range(0));
	Scene scene(renderer, n);
	for (int warm = 0; warm < 3; ++warm)
		scene.frame();
	const long draws0 = bench::CountingGL::draws();
	for (auto _ : state)
		scene.frame();
	if (renderer == COUNTING)
		state.counters["draws"] = double(bench::CountingGL::draws() - draws0) / double(state.iterations());
	// Allocations over frames of our own, outside the benchmark's timing machinery.
	const long allocs0 = s_allocations;
	for (int i = 0; i < 10; ++i)
		scene.frame();
	state.counters["allocs"] = double(s_allocations - allocs0) / 10;
	state.counters["per_sprite"] =
		benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GameObjectDrawing_LLVMpipe(benchmark::State& state) { runFrames<GameScene>(state, LLVMPIPE); }
void BM_HandWrittenGLES_LLVMpipe(benchmark::State& state) { runFrames<HandScene>(state, LLVMPIPE); }
void BM_GameObjectDrawing_CountingGL(benchmark::State& state) { runFrames<GameScene>(state, COUNTING); }
void BM_HandWrittenGLES_CountingGL(benchmark::State& state) { runFrames<HandScene>(state, COUNTING); }

} // namespace

BENCHMARK(BM_GameObjectDrawing_LLVMpipe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWrittenGLES_LLVMpipe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameObjectDrawing_CountingGL)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWrittenGLES_CountingGL)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
