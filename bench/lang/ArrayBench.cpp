// lang::Array against std::vector: appending, copying and indexed reading.
#include <lang/Array.h>
#include <lang/String.h>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace
{
// Each lang::Array benchmark has a std::vector twin that runs the same loop with the same values,
// so results are meant to be read in pairs. The Add cases build a new container in every
// iteration, the Refill cases empty and reuse one, and the Copy and IndexedSum cases work from one
// filled before timing. Rates are per element: N per iteration, or 100 for strings.
const int N = 1000;

void Array_AddInt(benchmark::State& state)
{
	for (auto _ : state)
	{
		// Declared inside the loop so that growth from empty and the final release are both timed.
		lang::Array<int> a;
		for (int i = 0; i < N; ++i)
			a.add(i);
		benchmark::DoNotOptimize(a.begin());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Array_AddInt);

void Vector_AddInt(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::vector<int> a;
		for (int i = 0; i < N; ++i)
			a.push_back(i);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Vector_AddInt);

void Array_RefillInt(benchmark::State& state)
{
	lang::Array<int> a;
	for (auto _ : state)
	{
		// The array outlives the iteration, so this measures refilling after resize(0) rather than
		// building from new.
		a.resize(0);
		for (int i = 0; i < N; ++i)
			a.add(i);
		benchmark::DoNotOptimize(a.begin());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Array_RefillInt);

void Vector_RefillInt(benchmark::State& state)
{
	std::vector<int> a;
	for (auto _ : state)
	{
		// clear() keeps a vector's capacity, so after the first iteration the appends no longer
		// reallocate.
		a.clear();
		for (int i = 0; i < N; ++i)
			a.push_back(i);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Vector_RefillInt);

void Array_CopyInt(benchmark::State& state)
{
	lang::Array<int> a;
	a.resize(N, 7);
	for (auto _ : state)
	{
		// Construction and destruction of the copy both fall inside the timed body; the source is
		// only read.
		lang::Array<int> copy(a);
		benchmark::DoNotOptimize(copy.begin());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Array_CopyInt);

void Vector_CopyInt(benchmark::State& state)
{
	std::vector<int> a(N, 7);
	for (auto _ : state)
	{
		std::vector<int> copy(a);
		benchmark::DoNotOptimize(copy.data());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Vector_CopyInt);

void Array_AddString(benchmark::State& state)
{
	// Built once outside the loop, so the timing covers only copies into the array and the array's
	// own growth.
	const lang::String name("layer_object_name");
	for (auto _ : state)
	{
		lang::Array<lang::String> a;
		for (int i = 0; i < 100; ++i)
			a.add(name);
		benchmark::DoNotOptimize(a.begin());
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(Array_AddString);

void Vector_AddString(benchmark::State& state)
{
	// At 17 characters the name exceeds the 15 that libstdc++ stores inside the string object, so
	// there each copy allocates.
	const std::string name("layer_object_name");
	for (auto _ : state)
	{
		std::vector<std::string> a;
		for (int i = 0; i < 100; ++i)
			a.push_back(name);
		benchmark::DoNotOptimize(a.data());
	}
	state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(Vector_AddString);

void Array_IndexedSum(benchmark::State& state)
{
	lang::Array<int> a;
	a.resize(N, 3);
	for (auto _ : state)
	{
		int sum = 0;
		// size() is evaluated on every pass, as in the vector twin, so its cost is part of the
		// comparison.
		for (int i = 0; i < a.size(); ++i)
			sum += a[i];
		// Marks the sum as used; without it the compiler could drop the whole loop.
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Array_IndexedSum);

void Vector_IndexedSum(benchmark::State& state)
{
	std::vector<int> a(N, 3);
	for (auto _ : state)
	{
		int sum = 0;
		for (size_t i = 0; i < a.size(); ++i)
			sum += a[i];
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Vector_IndexedSum);
} // namespace
