// lang::Hashtable against std::unordered_map: insertion, hits, misses and clear + refill,
// with string and int keys.
#include <lang/HashTable.h>
#include <lang/String.h>
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Each lang::Hashtable benchmark is paired with a std::unordered_map one using the same keys and
// values. String keys are built once during static initialisation, while integer keys are computed
// by intKey() inside the loops at equal cost to both sides. Insert starts from an empty table in
// every iteration; the hit, miss and clear cases fill one table before timing and reuse it. Rates
// are per key, N per iteration.
const int N = 1000;

// Keys are the prefix followed by a multiple of 7919, so they are distinct: i = 2 gives
// sprite_name_15838.
std::vector<std::string> stdKeys(int n, const char* prefix)
{
	std::vector<std::string> keys;
	for (int i = 0; i < n; ++i)
		keys.push_back(prefix + std::to_string(i * 7919));
	return keys;
}

// Converts the same texts in the same order, so index i names the same key in both tables.
std::vector<lang::String> langKeys(const std::vector<std::string>& keys)
{
	std::vector<lang::String> out;
	for (const std::string& k : keys)
		out.push_back(lang::String(k.c_str()));
	return out;
}

// These four depend on definition order: within one source file, statics are initialised from top
// to bottom, and the lang lists read the std lists.
const std::vector<std::string> s_stdHit = stdKeys(N, "sprite_name_");
// This prefix is as long as the other, so missing keys have the same lengths as present ones and
// differ in their text.
const std::vector<std::string> s_stdMiss = stdKeys(N, "absent_name_");
const std::vector<lang::String> s_langHit = langKeys(s_stdHit);
const std::vector<lang::String> s_langMiss = langKeys(s_stdMiss);

void Hashtable_String_Insert(benchmark::State& state)
{
	for (auto _ : state)
	{
		// A new table per iteration, so growing from empty and tearing down are timed along with
		// the insertions.
		lang::Hashtable<lang::String, int> t;
		for (int i = 0; i < N; ++i)
			t[s_langHit[i]] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_String_Insert);

void StdMap_String_Insert(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::unordered_map<std::string, int> t;
		for (int i = 0; i < N; ++i)
			t[s_stdHit[i]] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_String_Insert);

void Hashtable_String_Hit(benchmark::State& state)
{
	lang::Hashtable<lang::String, int> t;
	for (int i = 0; i < N; ++i)
		t[s_langHit[i]] = i;
	for (auto _ : state)
	{
		// The values 0 to 999 add up to 499500, well inside int.
		int sum = 0;
		for (int i = 0; i < N; ++i)
			sum += t.get(s_langHit[i]);
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_String_Hit);

void StdMap_String_Hit(benchmark::State& state)
{
	std::unordered_map<std::string, int> t;
	for (int i = 0; i < N; ++i)
		t[s_stdHit[i]] = i;
	for (auto _ : state)
	{
		// find() is dereferenced without a check against end(), which holds only because every
		// looked-up key was inserted above.
		int sum = 0;
		for (int i = 0; i < N; ++i)
			sum += t.find(s_stdHit[i])->second;
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_String_Hit);

void Hashtable_String_Miss(benchmark::State& state)
{
	lang::Hashtable<lang::String, int> t;
	for (int i = 0; i < N; ++i)
		t[s_langHit[i]] = i;
	for (auto _ : state)
	{
		// Counts the lookups that succeed, which is none for these keys; the count exists to keep
		// the calls from being optimised away.
		int found = 0;
		for (int i = 0; i < N; ++i)
			found += t.containsKey(s_langMiss[i]);
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_String_Miss);

void StdMap_String_Miss(benchmark::State& state)
{
	std::unordered_map<std::string, int> t;
	for (int i = 0; i < N; ++i)
		t[s_stdHit[i]] = i;
	for (auto _ : state)
	{
		int found = 0;
		for (int i = 0; i < N; ++i)
			found += t.count(s_stdMiss[i]) != 0;
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_String_Miss);

void Hashtable_String_ClearRefill(benchmark::State& state)
{
	lang::Hashtable<lang::String, int> t;
	for (int i = 0; i < N; ++i)
		t[s_langHit[i]] = i;
	for (auto _ : state)
	{
		// The table is already full on the first iteration, so every clear() has N entries to
		// remove.
		t.clear();
		for (int i = 0; i < N; ++i)
			t[s_langHit[i]] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_String_ClearRefill);

void StdMap_String_ClearRefill(benchmark::State& state)
{
	std::unordered_map<std::string, int> t;
	for (int i = 0; i < N; ++i)
		t[s_stdHit[i]] = i;
	for (auto _ : state)
	{
		// clear() destroys the map's nodes, so the refill allocates a node per key again.
		t.clear();
		for (int i = 0; i < N; ++i)
			t[s_stdHit[i]] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_String_ClearRefill);

// Integer keys spread like sprite ids and character codes.
int intKey(int i) { return i * 7919; }

void Hashtable_Int_Insert(benchmark::State& state)
{
	for (auto _ : state)
	{
		lang::Hashtable<int, int> t;
		// The largest key is 999 * 7919 = 7911081. The product in intKey() stays within int up to
		// i = 271181, which limits how far N can be raised.
		for (int i = 0; i < N; ++i)
			t[intKey(i)] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_Int_Insert);

void StdMap_Int_Insert(benchmark::State& state)
{
	for (auto _ : state)
	{
		std::unordered_map<int, int> t;
		for (int i = 0; i < N; ++i)
			t[intKey(i)] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_Int_Insert);

void Hashtable_Int_Hit(benchmark::State& state)
{
	lang::Hashtable<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		// As in the string case, all keys were inserted before timing, so each get() finds its
		// value.
		int sum = 0;
		for (int i = 0; i < N; ++i)
			sum += t.get(intKey(i));
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_Int_Hit);

void StdMap_Int_Hit(benchmark::State& state)
{
	std::unordered_map<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		int sum = 0;
		for (int i = 0; i < N; ++i)
			sum += t.find(intKey(i))->second;
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_Int_Hit);

void Hashtable_Int_Miss(benchmark::State& state)
{
	lang::Hashtable<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		int found = 0;
		// Stored keys are multiples of 7919, so adding 1 never lands on another stored key: i = 1
		// looks up 7920.
		for (int i = 0; i < N; ++i)
			found += t.containsKey(intKey(i) + 1);
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_Int_Miss);

void StdMap_Int_Miss(benchmark::State& state)
{
	std::unordered_map<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		// count() is 0 or 1 in a map with unique keys; comparing it with 0 gives the same
		// yes-or-no result as containsKey() in the twin.
		int found = 0;
		for (int i = 0; i < N; ++i)
			found += t.count(intKey(i) + 1) != 0;
		benchmark::DoNotOptimize(found);
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_Int_Miss);

void Hashtable_Int_ClearRefill(benchmark::State& state)
{
	lang::Hashtable<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		// Emptying is timed together with the N insertions, so the per-key rate includes a share
		// of the clear.
		t.clear();
		for (int i = 0; i < N; ++i)
			t[intKey(i)] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(Hashtable_Int_ClearRefill);

void StdMap_Int_ClearRefill(benchmark::State& state)
{
	std::unordered_map<int, int> t;
	for (int i = 0; i < N; ++i)
		t[intKey(i)] = i;
	for (auto _ : state)
	{
		t.clear();
		for (int i = 0; i < N; ++i)
			t[intKey(i)] = i;
		benchmark::DoNotOptimize(t.size());
	}
	state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(StdMap_Int_ClearRefill);
} // namespace
