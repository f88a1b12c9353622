// CPU cost of 2D drawing through the context's batcher, on a GL that only counts calls:
// 5000 sprites from one sheet, 5000 alternating between two sheets, and a mixed frame (three
// layers of sprites, some turned, ~200 glyph quads, fills and lines), against a minimal
// hand-written GLES 1.1 sprite loop that fills one vertex array and draws it once. Each
// iteration is one frame, ended by present. Counters per frame: draw calls, all GL calls,
// image flushes and heap allocations (counted after warm-up frames, so steady state).
#include "support/CountingGL.h"
#include <gr/ogles/EGL_Context.h>
#include <gr/Image.h>
#include <benchmark/benchmark.h>
#include <math.h>
#include <new>
#include <stdlib.h>
#include <vector>

namespace
{

long s_allocations = 0;

} // namespace

// Every heap allocation of the program is counted.
__attribute__((noinline)) void* operator new(size_t size)
{
	++s_allocations;
	if (void* p = malloc(size > 0 ? size : 1))
		return p;
	throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* p) noexcept { free(p); }

__attribute__((noinline)) void operator delete(void* p, size_t) noexcept { free(p); }

namespace
{

const int SPRITES = 5000;

void noPresent() {}

struct Scene
{
	lang::Ptr<gr::EGL_Context> context;
	lang::Ptr<gr::Image> sheetA;
	lang::Ptr<gr::Image> sheetB;
	lang::Ptr<gr::Image> font;

	Scene()
	{
		bench::CountingGL::install();
		context = gr::EGL_createContext(960, 640, gr::Context::ORIENTATION_0, &noPresent);
		sheetA = context->createImage(512, 512, 0, gr::SurfaceFormat::A8R8G8B8, nullptr);
		sheetB = context->createImage(512, 512, 0, gr::SurfaceFormat::A8R8G8B8, nullptr);
		font = context->createImage(256, 256, 0, gr::SurfaceFormat::A8R8G8B8, nullptr);
	}
};

// Where sprite i of a frame goes: spread over the screen, a few off it.
float spriteX(int i) { return float((i * 37) % 1000) - 20; }
float spriteY(int i) { return float((i * 53) % 680) - 20; }

void oneSheet(Scene& s)
{
	for (int i = 0; i < SPRITES; ++i)
		s.sheetA->draw(s.context, spriteX(i), spriteY(i), (i % 16) * 32, (i / 16 % 16) * 32, 32, 32, 32, 32);
}

void twoSheets(Scene& s)
{
	for (int i = 0; i < SPRITES; ++i)
		(i & 1 ? s.sheetB : s.sheetA)->draw(s.context, spriteX(i), spriteY(i), (i % 16) * 32, 0, 32, 32, 32, 32);
}

void mixed(Scene& s)
{
	gr::RenderState2D& state = *s.context->getRenderState2D();
	for (int layer = 0; layer < 3; ++layer)
	{
		gr::Image* sheet = layer == 1 ? s.sheetB : s.sheetA;
		for (int i = 0; i < 300; ++i)
		{
			const bool turned = i % 10 == 0;
			if (turned)
			{
				state.setAngle(float(i) * 0.01f);
				state.setTranslation(0, 0);
				state.setPivot(16, 16);
			}
			sheet->draw(
				s.context, spriteX(i + layer * 300), spriteY(i + layer * 300), (i % 16) * 32, 0, 32, 32, 32, 32);
			if (turned)
				state = gr::RenderState2D();
		}
	}
	for (int i = 0; i < 200; ++i)
		s.font->draw(s.context, 100 + float(i % 50) * 12, 40 + float(i / 50) * 20, (i % 16) * 16, (i / 16 % 16) * 16,
			12, 16, 12, 16);
	for (int i = 0; i < 20; ++i)
		s.context->fillRect2D(0x80000000u | unsigned(i) * 0x0A0A0A, i * 40, 600, 30, 30);
	for (int i = 0; i < 20; ++i)
		s.context->drawLine2D(0xFFFFFFFFu, i * 40, 0, i * 40 + 20, 100, 2);
}

void runFrames(benchmark::State& state, void (*frame)(Scene&), int sprites)
{
	Scene scene;
	for (int warm = 0; warm < 3; ++warm)
	{
		frame(scene);
		scene.context->present();
	}
	const long calls0 = bench::CountingGL::calls(), draws0 = bench::CountingGL::draws();
	scene.context->statistics.reset();
	for (auto _ : state)
	{
		frame(scene);
		scene.context->present();
	}
	const double frames = double(state.iterations());
	state.counters["gl_calls"] = double(bench::CountingGL::calls() - calls0) / frames;
	state.counters["draws"] = double(bench::CountingGL::draws() - draws0) / frames;
	state.counters["flushes"] = double(scene.context->statistics.renderedImageFlushes) / frames;
	// Allocations over frames of our own, outside the benchmark's timing machinery.
	const long allocs0 = s_allocations;
	for (int i = 0; i < 20; ++i)
	{
		frame(scene);
		scene.context->present();
	}
	state.counters["allocs"] = double(s_allocations - allocs0) / 20;
	state.counters["time_per_sprite"] = benchmark::Counter(
		double(sprites), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Batcher_OneSheet(benchmark::State& state) { runFrames(state, &oneSheet, SPRITES); }
void BM_Batcher_TwoSheetsAlternating(benchmark::State& state) { runFrames(state, &twoSheets, SPRITES); }
void BM_Batcher_MixedFrame(benchmark::State& state) { runFrames(state, &mixed, 900 + 200 + 40); }

// The floor: what a sprite loop written straight against GLES 1.1 costs on the CPU. Positions
// and texture coordinates into one array, culled the same way, one draw per frame.
void BM_HandWrittenGLES_OneSheet(benchmark::State& state)
{
	bench::CountingGL::install();
	std::vector<float> vertices(size_t(SPRITES) * 6 * 5);
	const float kx = 2.0f / 960, ky = -2.0f / 640, inv = 1.0f / 512;
	const long calls0 = bench::CountingGL::calls(), allocs0 = s_allocations;
	for (auto _ : state)
	{
		float* v = vertices.data();
		int n = 0;
		for (int i = 0; i < SPRITES; ++i)
		{
			const float l = spriteX(i) * kx - 1, r = (spriteX(i) + 32) * kx - 1;
			const float t = spriteY(i) * ky + 1, b = (spriteY(i) + 32) * ky + 1;
			if (r < -1 || l >= 1 || b > 1 || t <= -1)
				continue;
			const float u0 = float((i % 16) * 32) * inv, u1 = u0 + 32 * inv;
			const float v0 = float((i / 16 % 16) * 32) * inv, v1 = v0 + 32 * inv;
			const float quad[6][5] = {{l, t, 0.001f, u0, v0}, {r, t, 0.001f, u1, v0}, {l, b, 0.001f, u0, v1},
				{l, b, 0.001f, u0, v1}, {r, t, 0.001f, u1, v0}, {r, b, 0.001f, u1, v1}};
			for (const auto& q : quad)
				for (float f : q)
					*v++ = f;
			n += 6;
		}
		gr::gGL.glEnableClientState(GL_VERTEX_ARRAY);
		gr::gGL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		gr::gGL.glVertexPointer(3, GL_FLOAT, 20, vertices.data());
		gr::gGL.glTexCoordPointer(2, GL_FLOAT, 20, vertices.data() + 3);
		gr::gGL.glDrawArrays(GL_TRIANGLES, 0, n);
		benchmark::DoNotOptimize(vertices.data());
	}
	const double frames = double(state.iterations());
	state.counters["gl_calls"] = double(bench::CountingGL::calls() - calls0) / frames;
	state.counters["allocs"] = double(s_allocations - allocs0) / frames; // the timing machinery's own
	state.counters["time_per_sprite"] = benchmark::Counter(
		double(SPRITES), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_Batcher_OneSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batcher_TwoSheetsAlternating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Batcher_MixedFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandWrittenGLES_OneSheet)->Unit(benchmark::kMicrosecond);
