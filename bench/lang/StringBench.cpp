// lang::String against std::string: appending, copying short and long texts, comparing.
#include <lang/String.h>
#include <benchmark/benchmark.h>
#include <string>

namespace
{
// Each workload runs the same steps for both string types, so the two timings of a pair differ
// only by the class. The append cases are written out twice, while the copy and compare cases
// share a template. Results go through DoNotOptimize, or the compiler could drop the work.
const char* const s_short = "sprite_01"; // fits the inline buffer
const char* const s_long = "/data/levels/theme_03/backgrounds/layer_far_mountains.png";

void String_Append(benchmark::State& state)
{
	const lang::String piece("abc");
	for (auto _ : state)
	{
		// A new string in each pass, so that growing from empty to 300 characters is timed, along
		// with its construction and destruction.
		lang::String s;
		for (int i = 0; i < 100; ++i)
			s.append(piece);
		benchmark::DoNotOptimize(s.c_str());
	}
	// Counts single appends, 100 a pass, so the reported rate is per append.
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(String_Append);

void StdString_Append(benchmark::State& state)
{
	const std::string piece("abc");
	for (auto _ : state)
	{
		std::string s;
		for (int i = 0; i < 100; ++i)
			s.append(piece);
		benchmark::DoNotOptimize(s.c_str());
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(StdString_Append);

template <class S>
void copyText(benchmark::State& state, const char* text)
{
	// Built before the loop, so only the copy and its destruction are timed.
	const S source(text);
	for (auto _ : state)
	{
		S copy(source);
		benchmark::DoNotOptimize(copy.c_str());
	}
}

void String_CopyShort(benchmark::State& state) { copyText<lang::String>(state, s_short); }
void StdString_CopyShort(benchmark::State& state) { copyText<std::string>(state, s_short); }
void String_CopyLong(benchmark::State& state) { copyText<lang::String>(state, s_long); }
void StdString_CopyLong(benchmark::State& state) { copyText<std::string>(state, s_long); }
BENCHMARK(String_CopyShort);
BENCHMARK(StdString_CopyShort);
BENCHMARK(String_CopyLong);
BENCHMARK(StdString_CopyLong);

template <class S>
void compareText(benchmark::State& state)
{
	const S a(s_long);
	// A separate object with equal text, so that no early difference can end the comparison.
	S b(s_long);
	// Letting the address escape keeps the compiler from treating b's contents as known.
	benchmark::DoNotOptimize(&b);
	for (auto _ : state)
	{
		bool equal = (a == b);
		benchmark::DoNotOptimize(equal);
	}
}

void String_CompareEqual(benchmark::State& state) { compareText<lang::String>(state); }
void StdString_CompareEqual(benchmark::State& state) { compareText<std::string>(state); }
BENCHMARK(String_CompareEqual);
BENCHMARK(StdString_CompareEqual);
} // namespace
