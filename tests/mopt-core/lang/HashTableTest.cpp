#include "FragileCopies.h"
#include <lang/HashTable.h>
#include <lang/Array.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

using lang::Hashtable;
using lang::HashtableIterator;
using lang::String;

namespace
{
// A value that counts its live instances: every pair (head or chained) holds one, so the count
// tells how many pairs the table has allocated.
struct Tracked
{
	static int live;
	int v;
	Tracked() : v(0) { ++live; }
	Tracked(int x) : v(x) { ++live; }
	Tracked(const Tracked& o) : v(o.v) { ++live; }
	~Tracked() { --live; }
	Tracked& operator=(const Tracked& o) = default;
};
int Tracked::live = 0;

struct Counted : lang::Object
{
	static int live;
	Counted() { ++live; }
	~Counted() override { --live; }
};
int Counted::live = 0;

template <class K, class V, class H>
std::vector<K> keysInOrder(const Hashtable<K, V, H>& t)
{
	std::vector<K> keys;
	for (HashtableIterator<K, V> it(t); it.valid(); it.next())
		keys.push_back(it.key());
	return keys;
}

typedef Hashtable<int, Tracked> IntTable;
} // namespace

TEST(HashTableTest, NewTableIsEmptyAndAllocatesNothing)
{
	Tracked::live = 0;
	IntTable t;
	EXPECT_EQ(1, Tracked::live); // the default value only
	EXPECT_EQ(0, t.get(5).v);
	EXPECT_FALSE(t.containsKey(5));
	t.remove(5);
	EXPECT_TRUE(keysInOrder(t).empty());
	EXPECT_EQ(0, t.capacity());
	EXPECT_EQ(1, Tracked::live);
}

TEST(HashTableTest, CapacityLadder)
{
	const int cases[][2] = {{0, 37}, {36, 37}, {37, 67}, {67, 131}, {131, 257}, {257, 521}, {521, 1031}, {1031, 2053},
		{2053, 4099}, {4099, 8209}, {8209, 16411}, {16411, 32771}, {32771, 65543}, {65543, 129403}, {129402, 129403},
		{129403, 258807}, {258807, 388211}, {-5, 37}};
	for (const auto& c : cases)
		EXPECT_EQ(c[1], lang::Hashtable_getLargerInt(c[0])) << c[0];
}

TEST(HashTableTest, GrowsBeforeTheSearch)
{
	IntTable t;
	t[100] = 1;
	EXPECT_EQ(37, t.capacity());
	EXPECT_EQ(27, t.threshold());
	EXPECT_EQ(1, t.size());
	for (int k = 0; k < 25; ++k)
		t[k] = k;
	ASSERT_EQ(26, t.size());
	EXPECT_EQ(37, t.capacity());
	EXPECT_EQ(1, t[100].v); // present, yet the table grows first
	EXPECT_EQ(67, t.capacity());
	EXPECT_EQ(50, t.threshold());
	EXPECT_EQ(26, t.size());
}

TEST(HashTableTest, StringHashesAndBuckets)
{
	struct Case
	{
		const char* s;
		unsigned hash;
		int bucket37;
	};
	const Case cases[] = {
		{"", 0, 0},
		{"a", 97, 23},
		{"ab", 3105, 34},
		{"\xC3\xA9", 0xFFFFF846u, 5},
	};
	for (const Case& c : cases)
	{
		int h = lang::Hash<String>()(String(c.s));
		EXPECT_EQ(c.hash, static_cast<unsigned>(h)) << c.s;
		EXPECT_EQ(c.bucket37, (h & 0x7fffffff) % 37) << c.s;
	}
	// Every length and byte value agrees with the plain byte-at-a-time definition.
	std::mt19937 rng(99);
	for (int len = 0; len < 40; ++len)
	{
		std::string text;
		for (int i = 0; i < len; ++i)
			text.push_back(static_cast<char>(1 + rng() % 255));
		unsigned expected = 0;
		for (char ch : text)
			expected = expected * 31u + static_cast<unsigned>(static_cast<signed char>(ch));
		EXPECT_EQ(expected, static_cast<unsigned>(lang::Hash<String>()(String(text.c_str()))));
	}
	// Bucket placement shows in the iteration order: "a" (23) before "ab" (34), "" (0) first.
	Hashtable<String, int> t;
	t["ab"] = 1;
	t["a"] = 2;
	t[""] = 3;
	t["\xC3\xA9"] = 4;
	std::vector<String> keys = keysInOrder(t);
	ASSERT_EQ(4u, keys.size());
	EXPECT_EQ(String(""), keys[0]);
	EXPECT_EQ(String("\xC3\xA9"), keys[1]);
	EXPECT_EQ(String("a"), keys[2]);
	EXPECT_EQ(String("ab"), keys[3]);
}

TEST(HashTableTest, StringKeysCompareEveryByte)
{
	for (int len = 0; len < 30; ++len)
	{
		std::string base(len, 'k');
		EXPECT_TRUE(lang::hashKeyEquals(String(base.c_str()), String(base.c_str())));
		EXPECT_FALSE(lang::hashKeyEquals(String(base.c_str()), String((base + "k").c_str())));
		for (int at = 0; at < len; ++at)
		{
			std::string other(base);
			other[at] = '\xE9';
			EXPECT_FALSE(lang::hashKeyEquals(String(base.c_str()), String(other.c_str()))) << len << " " << at;
		}
	}
	// Bytes after an inner NUL count too.
	String a("ab"), b("ab");
	a.resize(12);
	b.resize(12);
	EXPECT_TRUE(lang::hashKeyEquals(a, b));
	b.resize(13);
	EXPECT_FALSE(lang::hashKeyEquals(a, b));
}

TEST(HashTableTest, IntegerKeysDropTheTopBit)
{
	Hashtable<int, int> t;
	t[22] = 0;
	t[-1] = 0; // bucket 2147483647 % 37 = 21
	t[20] = 0;
	EXPECT_EQ((std::vector<int>{20, -1, 22}), keysInOrder(t));

	Hashtable<unsigned int, bool> u;
	u[6u] = true;
	u[0x80000005u] = true; // bucket 5
	u[4u] = true;
	EXPECT_EQ((std::vector<unsigned>{4u, 0x80000005u, 6u}), keysInOrder(u));

	Hashtable<unsigned short, int> s;
	s[40] = 1; // bucket 3
	s[2] = 2;
	EXPECT_EQ((std::vector<unsigned short>{2, 40}), keysInOrder(s));
}

TEST(HashTableTest, CollidingKeysChainBehindTheHead)
{
	Tracked::live = 0;
	IntTable t;
	t[1] = 10; // a: the head
	t[38] = 20; // b
	t[75] = 30; // c: linked directly behind the head
	EXPECT_EQ((std::vector<int>{1, 75, 38}), keysInOrder(t));
	EXPECT_EQ(1 + 37 + 2, Tracked::live);

	// Removing the head leaves it as a spare; the chain stays attached.
	t.remove(1);
	EXPECT_FALSE(t.containsKey(1));
	EXPECT_EQ(30, t.get(75).v);
	EXPECT_EQ(20, t.get(38).v);
	EXPECT_EQ(1 + 37 + 2, Tracked::live);
	// The next key of that bucket takes the head slot: nothing is allocated.
	t[112] = 40;
	EXPECT_EQ((std::vector<int>{112, 75, 38}), keysInOrder(t));
	EXPECT_EQ(1 + 37 + 2, Tracked::live);

	// Removing a chained key frees its pair; an absent key changes nothing.
	t.remove(75);
	EXPECT_EQ(1 + 37 + 1, Tracked::live);
	EXPECT_EQ(2, t.size());
	t.remove(149);
	EXPECT_EQ(2, t.size());
	EXPECT_EQ(1 + 37 + 1, Tracked::live);
	EXPECT_EQ((std::vector<int>{112, 38}), keysInOrder(t));
}

TEST(HashTableTest, AbsentLookupsAllocateNothing)
{
	Tracked::live = 0;
	IntTable t;
	t[3] = 1;
	const int base = Tracked::live;
	const IntTable& lookups = t;
	EXPECT_EQ(0, lookups.get(40).v); // the chain of bucket 3 is all used: nothing is linked
	EXPECT_EQ(0, lookups.get(77).v);
	EXPECT_EQ(base, Tracked::live);
	EXPECT_FALSE(t.containsKey(40));
	EXPECT_EQ(1, t.size());
	t[114] = 5; // an insertion links one pair behind the head
	EXPECT_EQ(base + 1, Tracked::live);
	EXPECT_EQ((std::vector<int>{3, 114}), keysInOrder(t));
}

TEST(HashTableTest, ClearKeepsStorageForRefill)
{
	Tracked::live = 0;
	IntTable t;
	for (int k = 0; k < 20; ++k)
		t[k * 37] = k; // one long chain
	const int pairs = Tracked::live;
	t.clear();
	EXPECT_EQ(0, t.size());
	EXPECT_EQ(37, t.capacity());
	EXPECT_FALSE(t.containsKey(0));
	EXPECT_EQ(pairs, Tracked::live);
	for (int k = 0; k < 20; ++k)
		t[k * 37] = k;
	EXPECT_EQ(pairs, Tracked::live);
	EXPECT_EQ(20, t.size());
	for (int k = 0; k < 20; ++k)
		EXPECT_EQ(k, t.get(k * 37).v);
}

TEST(HashTableTest, IntegerKeysIterateInAscendingOrder)
{
	Hashtable<int, lang::Array<String>> layers;
	for (int k = 10; k >= 0; --k)
		layers[k].add("object");
	std::vector<int> expected;
	for (int k = 0; k <= 10; ++k)
		expected.push_back(k);
	EXPECT_EQ(expected, keysInOrder(layers));
	EXPECT_EQ(1, layers.get(4).size());
}

TEST(HashTableTest, GrowthRebuildsChainsInIterationOrder)
{
	// 0, 2479 and 4958 share bucket 0 at capacities 37 and 67 (2479 = 37 * 67).
	Hashtable<int, int> t;
	t[0] = 0;
	t[2479] = 1;
	t[4958] = 2;
	EXPECT_EQ((std::vector<int>{0, 4958, 2479}), keysInOrder(t));
	for (int k = 1; k <= 23; ++k)
		t[k] = k;
	ASSERT_EQ(37, t.capacity());
	t[24] = 24; // 26 entries: grows to 67 first
	ASSERT_EQ(67, t.capacity());
	std::vector<int> keys = keysInOrder(t);
	// Arrivals 0, 4958, 2479: first arrival at the head, then the others from the last back.
	EXPECT_EQ(0, keys[0]);
	EXPECT_EQ(2479, keys[1]);
	EXPECT_EQ(4958, keys[2]);
	EXPECT_EQ(1, keys[3]);
	EXPECT_EQ(27u, keys.size());
}

TEST(HashTableTest, CopiesAreDeep)
{
	Hashtable<String, String> a;
	for (int i = 0; i < 40; ++i)
	{
		char key[16];
		snprintf(key, sizeof key, "key%d", i);
		a[key] = String(key) + "!";
	}
	Hashtable<String, String> b;
	b["old"] = "x";
	b = a;
	EXPECT_EQ(a.capacity(), b.capacity());
	EXPECT_EQ(a.size(), b.size());
	EXPECT_EQ(a.threshold(), b.threshold());
	EXPECT_FALSE(b.containsKey("old"));
	for (HashtableIterator<String, String> it(a); it.valid(); it.next())
		EXPECT_EQ(it.value(), b.get(it.key()));
	b["key1"] = "changed";
	EXPECT_EQ(String("key1!"), a.get("key1"));

	Hashtable<String, String> c(a);
	EXPECT_EQ(40, c.size());
	EXPECT_EQ(String("key7!"), c.get("key7"));

	Hashtable<String, String> empty;
	b = empty;
	EXPECT_EQ(0, b.size());
	EXPECT_EQ(0, b.capacity());
	EXPECT_EQ(String(""), b.get("key1"));
	b = b;
	EXPECT_EQ(0, b.size());
}

TEST(HashTableTest, SharedValuesAreReleased)
{
	Counted::live = 0;
	{
		Hashtable<String, lang::Ptr<Counted>> t;
		lang::Ptr<Counted> keep = new Counted;
		t["kept"] = keep;
		EXPECT_EQ(2, keep->referenceCount());
		for (int i = 0; i < 60; ++i) // several growths
			t[String("k") + String(std::to_string(i).c_str())] = new Counted;
		EXPECT_EQ(2, keep->referenceCount());
		EXPECT_EQ(61, Counted::live);

		t.remove("k0");
		EXPECT_EQ(60, Counted::live);
		t["k1"] = new Counted; // overwriting releases the old value
		EXPECT_EQ(60, Counted::live);
		t.clear();
		EXPECT_EQ(1, Counted::live);
		EXPECT_EQ(1, keep->referenceCount());
		t["again"] = keep;
		t.destroy();
		EXPECT_EQ(1, keep->referenceCount());
		EXPECT_EQ(0, t.capacity());
		t["x"] = keep; // usable again
		EXPECT_EQ(37, t.capacity());
	}
	EXPECT_EQ(0, Counted::live);

	// A raw pointer value is never deleted by the table.
	Counted* raw = new Counted;
	{
		Hashtable<String, Counted*> t;
		t["raw"] = raw;
		t.remove("raw");
	}
	EXPECT_EQ(1, Counted::live);
	delete raw;
}

TEST(HashTableTest, AbsentKeyInsertsDefault)
{
	Hashtable<String, int> t;
	int& v = t["new"];
	EXPECT_EQ(0, v);
	EXPECT_EQ(1, t.size());
	EXPECT_TRUE(t.containsKey("new"));
	EXPECT_EQ(0, t.get("new"));
}

TEST(HashTableTest, AgreesWithAStandardMapUnderRandomOperations)
{
	std::mt19937 rng(1234);
	Hashtable<String, int> t;
	std::map<std::string, int> model;
	for (int step = 0; step < 20000; ++step)
	{
		std::string key = "k" + std::to_string(rng() % 600);
		switch (rng() % 5)
		{
		case 0:
		case 1:
			t[key.c_str()] = step;
			model[key] = step;
			break;
		case 2:
			t.remove(key.c_str());
			model.erase(key);
			break;
		case 3: EXPECT_EQ(model.count(key) ? model[key] : 0, t.get(key.c_str())); break;
		default: EXPECT_EQ(model.count(key) != 0, t.containsKey(key.c_str())); break;
		}
		if (step == 15000)
			t.clear(), model.clear();
	}
	EXPECT_EQ(static_cast<int>(model.size()), t.size());
	int visited = 0;
	for (HashtableIterator<String, int> it(t); it.valid(); it.next(), ++visited)
		EXPECT_EQ(model[it.key().c_str()], it.value());
	EXPECT_EQ(t.size(), visited);
}

namespace
{

template <class T>
class HashTableCopyFailureTest : public ::testing::Test
{
};

typedef ::testing::Types<fragile::Movable, fragile::CopyOnly> FragileEntries;
TYPED_TEST_SUITE(HashTableCopyFailureTest, FragileEntries);

/** Capacity, size, threshold, then each entry's key and value in iteration order. */
template <class T>
std::vector<int> stateOf(const Hashtable<T, T, fragile::Hash>& t)
{
	std::vector<int> state = {t.capacity(), t.size(), t.threshold()};
	for (HashtableIterator<T, T> it(t); it.valid(); it.next())
	{
		state.push_back(it.key().v);
		state.push_back(it.value().v);
	}
	return state;
}

} // namespace

TYPED_TEST(HashTableCopyFailureTest, FailedCopiesLeaveTheTableAsItWas)
{
	typedef Hashtable<TypeParam, TypeParam, fragile::Hash> Table;
	const int liveAtStart = fragile::g_live;
	{
		// Capacity 37 (threshold 27) with 1 and 38 sharing bucket 1 and the head of bucket 2 a
		// spare: 25 entries leave room for one more, 26 make the next insertion grow the table.
		const auto withEntries = [](int count) {
			Table t;
			t[TypeParam(1)] = TypeParam(10);
			t[TypeParam(38)] = TypeParam(380);
			t[TypeParam(39)] = TypeParam(390);
			t.remove(TypeParam(39));
			for (int k = 3; t.size() < count; ++k)
				t[TypeParam(k)] = TypeParam(k * 10);
			return t;
		};
		const auto roomy = [&] { return withEntries(25); };
		const auto full = [&] { return withEntries(26); };
		Table bigger;
		for (int k = 0; k < 60; ++k)
			bigger[TypeParam(k)] = TypeParam(k);
		const struct
		{
			const char* name;
			std::function<Table()> make;
			std::function<void(Table&)> change;
		} cases[] = {
			{"insert into a chain", roomy, [](Table& t) { t[TypeParam(75)]; }},
			{"insert into a spare head", roomy, [](Table& t) { t[TypeParam(2)]; }},
			{"insert with growth", full, [](Table& t) { t[TypeParam(100)]; }},
			{"find with growth", full, [](Table& t) { t[TypeParam(38)]; }},
			{"assign a bigger table", roomy, [&](Table& t) { t = bigger; }},
			{"copy construct", roomy, [](Table& t) { Table copy(t); }},
		};
		for (const auto& c : cases)
		{
			const std::vector<int> before = stateOf(c.make());
			ASSERT_EQ(before[0], 37) << c.name;
			int failures = 0;
			fragile::failEachCopyInTurn(c.make, c.change, [&](const Table& t, int failAt) {
				++failures;
				EXPECT_EQ(stateOf(t), before) << c.name << ", copy " << failAt << " failing";
			});
			EXPECT_GT(failures, 0) << c.name;
		}
	}
	EXPECT_EQ(fragile::g_live, liveAtStart) << "pairs leaked or lost";
}

TEST(HashTableTest, MovesTakeTheStorage)
{
	Tracked::live = 0;
	IntTable a;
	for (int k = 0; k < 30; ++k)
		a[k] = k;
	const int pairs = Tracked::live - 1; // without a's default value
	IntTable b(std::move(a));
	EXPECT_EQ(pairs + 2, Tracked::live); // the default values of a and b
	EXPECT_EQ(30, b.size());
	EXPECT_EQ(67, b.capacity());
	EXPECT_EQ(29, b.get(29).v);
	EXPECT_EQ(0, a.size());
	EXPECT_EQ(0, a.capacity());
	a[5] = 5; // a moved-from table is a new one
	EXPECT_EQ(37, a.capacity());

	IntTable c;
	c[1] = 1;
	c = std::move(b); // c's own pairs are freed
	EXPECT_EQ(30, c.size());
	EXPECT_EQ(0, b.size());
	EXPECT_EQ(pairs + 37 + 3, Tracked::live); // c's pairs, a's new ones, three default values
}
