/*
 * Pins down how lang::Array manages its block: when it allocates, how far it grows, which slots it
 * resets and what survives a failure. Helper element types make this visible, by counting live
 * objects, by refusing an allocation or by throwing on a chosen copy. Slots between size and
 * capacity hold constructed default elements, so many tests look past size() through begin(). The
 * counters and failure switches are static or global, so a test sets them before use and puts the
 * failure switches back afterwards.
 */
#include "FragileCopies.h"
#include <lang/Array.h>
#include <lang/OutOfMemoryException.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <math/float3.h>
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

using lang::Array;
using lang::Ptr;
using lang::String;

namespace
{
// Its live count tells whether an array has really let go of an object, which sizes alone cannot
// show. Tests set the count to 0 before creating any.
struct Counted : lang::Object
{
	static int live;
	Counted() { ++live; }
	~Counted() override { --live; }
};
int Counted::live = 0;

// Exactly as large as the minimum first block, so one element fills it and the first capacity is
// 1.
struct Record32
{
	char bytes[32];
};

// Stands in for a playing audio clip: three shared references copied member by member.
struct ClipInstanceLike
{
	Ptr<Counted> clip, cursor, buffer;
	int position;
};

// An element whose block allocation can be made to fail.
struct FailingAlloc
{
	static bool fail;
	int value = 0;
	// Chosen over the global operator when an array of this type is allocated with std::nothrow.
	// Being noexcept, a null result makes the new expression yield null without running
	// constructors. This declaration also hides the ordinary form, so a plain new FailingAlloc[n]
	// does not compile.
	static void* operator new[](size_t n, const std::nothrow_t&) noexcept
	{
		return fail ? nullptr : ::operator new[](n, std::nothrow);
	}
	static void operator delete[](void* p) noexcept { ::operator delete[](p); }
};
bool FailingAlloc::fail = false;

// Capacity after a single add to an array that had no block.
template <class T>
int firstCapacity()
{
	Array<T> a;
	a.add(T());
	return a.capacity();
}
} // namespace

TEST(ArrayTest, NewArrayHasNoBlock)
{
	Array<int> a;
	EXPECT_EQ(0, a.size());
	EXPECT_EQ(0, a.capacity());
	EXPECT_EQ(nullptr, a.begin());
	a.resize(0);
	EXPECT_EQ(0, a.capacity());
	EXPECT_EQ(nullptr, a.begin());
}

// The first capacity is 32 divided by the element size, rounded up: 32 / 4 = 8 for int, 32 / 12
// gives 3 for float3, and 32 / 24 gives 2 for String.
TEST(ArrayTest, FirstGrowthFillsAtLeast32Bytes)
{
	// Element sizes on this platform: pointers are 8 bytes, a string 24.
	static_assert(sizeof(void*) == 8, "capacities below assume 8-byte pointers");
	EXPECT_EQ(8, firstCapacity<int>());
	EXPECT_EQ(2, firstCapacity<String>());
	EXPECT_EQ(3, firstCapacity<math::float3>());
	EXPECT_EQ(32, firstCapacity<unsigned char>());
	EXPECT_EQ(1, firstCapacity<Record32>());
	EXPECT_EQ(4, firstCapacity<Ptr<Counted>>());
	EXPECT_EQ(static_cast<int>((32 + sizeof(String) - 1) / sizeof(String)), firstCapacity<String>());
}

TEST(ArrayTest, GrowthDoublesOrTakesTheRequest)
{
	struct Case
	{
		int startCap;
		int request;
		int expectedCap;
	};
	// The new capacity is the larger of twice the old one and the request. From 8, requests of 9,
	// 10 and 16 give 16, while 17 and 100 are above the double and are taken exactly.
	const Case cases[] = {{8, 9, 16}, {8, 100, 100}, {8, 10, 16}, {8, 16, 16}, {8, 17, 17}};
	for (const Case& c : cases)
	{
		Array<int> a;
		a.resize(c.startCap);
		ASSERT_EQ(c.startCap, a.capacity());
		a.resize(c.request);
		EXPECT_EQ(c.expectedCap, a.capacity()) << c.request;
	}
	Array<int> full;
	for (int i = 0; i < 8; ++i)
		full.add(i);
	full.add(8);
	EXPECT_EQ(16, full.capacity());
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(i, full[i]);
}

TEST(ArrayTest, ResizeKeepsCapacityAndResetsDroppedSlots)
{
	Counted::live = 0;
	{
		Array<Ptr<Counted>> a;
		// The three slots share one object, hence a live count of 1. With 8-byte pointers the
		// 32-byte minimum gives capacity 4, although only 3 were asked for.
		a.resize(3, Ptr<Counted>(new Counted));
		EXPECT_EQ(1, Counted::live);
		EXPECT_EQ(a[0].ptr(), a[2].ptr());
		a.resize(0);
		EXPECT_EQ(0, Counted::live); // dropped slots let go of the object at once
		EXPECT_EQ(4, a.capacity());
		Ptr<Counted>* block = a.begin();
		a.resize(4);
		EXPECT_EQ(block, a.begin()); // refilling up to the capacity allocates nothing
		EXPECT_EQ(nullptr, a[3].ptr());
	}
}

TEST(ArrayTest, VacatedClipSlotsReleaseTheirReferences)
{
	Counted::live = 0;
	{
		Array<ClipInstanceLike> clips;
		ClipInstanceLike c;
		c.clip = new Counted;
		c.cursor = new Counted;
		c.position = 5;
		clips.add(c);
		clips.add(c);
		clips.add(c);
		// One reference is held by c and one by each of the three elements. At 32 bytes an element
		// the capacity went 1, 2, 4, so the count also shows that the outgrown blocks kept no
		// references.
		EXPECT_EQ(4, c.clip->referenceCount());
		c.clip = nullptr;
		c.cursor = nullptr;
		// Clearing c left three references. Removing the middle element moves the last one down,
		// and the slot it leaves must be reset, or it would keep a third reference alive beyond
		// size().
		clips.remove(1);
		EXPECT_EQ(2, clips.size());
		EXPECT_EQ(2, clips[0].clip->referenceCount()); // the vacated slot let go
		clips.resize(0);
		EXPECT_EQ(0, Counted::live);
	}
}

TEST(ArrayTest, AddOfOwnElementOnFullArray)
{
	Array<String> a;
	a.add("first");
	a.add("second");
	ASSERT_EQ(a.size(), a.capacity());
	// The argument refers into the block that this very call replaces, so its value has to be
	// secured before the old block goes.
	a.add(a[0]);
	EXPECT_EQ(String("first"), a[2]);

	Array<String> b;
	b.add("x");
	b.add("y");
	// Harder than appending: b is full as well, and the insertion shifts the element the argument
	// refers to. The inserted value must be the "y" from before the shift.
	b.add(0, b[1]);
	EXPECT_EQ(String("y"), b[0]);
	EXPECT_EQ(String("x"), b[1]);
	EXPECT_EQ(String("y"), b[2]);
}

TEST(ArrayTest, InsertAndRemoveShiftElements)
{
	Array<int> a;
	for (int i = 1; i <= 3; ++i)
		a.add(i);
	// An index equal to size() is allowed and means append.
	a.add(3, 4); // appends
	a.add(0, 0); // moves everything up
	ASSERT_EQ(5, a.size());
	for (int i = 0; i < 5; ++i)
		EXPECT_EQ(i, a[i]);
	a.remove(0);
	EXPECT_EQ(1, a[0]);
	EXPECT_EQ(4, a[3]);
	a.remove(3); // last: moves nothing
	ASSERT_EQ(3, a.size());
	EXPECT_EQ(3, a[2]);
}

TEST(ArrayTest, CopiesAreDeepWithTheirOwnCapacity)
{
	Array<String> five;
	for (int i = 0; i < 5; ++i)
		five.add("s");
	EXPECT_EQ(8, five.capacity());
	Array<String> copy(five);
	// A copy is sized by the elements, not by the source's block: 5 here against 8. The 32-byte
	// minimum still applies, which is why a copy of one string has capacity 2, and a copy of an
	// empty array has no block.
	EXPECT_EQ(5, copy.capacity());
	copy[0] = "changed";
	EXPECT_EQ(String("s"), five[0]);

	Array<String> one;
	one.add("a");
	EXPECT_EQ(2, Array<String>(one).capacity());
	EXPECT_EQ(0, Array<String>(Array<String>()).capacity());

	Array<String> big;
	big.resize(20);
	big.resize(10, "old");
	Array<String> three;
	three.resize(3, "new");
	// Three elements fit into the existing block, so assignment keeps that block and its capacity
	// of 20.
	big = three;
	EXPECT_EQ(20, big.capacity());
	EXPECT_EQ(3, big.size());
	for (int i = 3; i < 10; ++i)
		EXPECT_EQ(String(""), big.begin()[i]);

	Array<String>& self = big;
	// Assigning an array to itself must not clear the elements before they are read.
	big = self;
	EXPECT_EQ(3, big.size());
	EXPECT_EQ(20, big.capacity());
	EXPECT_EQ(String("new"), big[2]);
}

TEST(ArrayTest, AllocationFailureLeavesArrayUnchanged)
{
	Array<FailingAlloc> a;
	// Elements are 4 bytes, so this fills the array exactly: size and capacity are both 8. That is
	// why the single add below needs a new block and fails too.
	a.resize(8);
	a[0].value = 7;
	FailingAlloc* block = a.begin();
	FailingAlloc::fail = true;
	EXPECT_THROW(a.resize(1000), lang::OutOfMemoryException);
	EXPECT_THROW(a.add(FailingAlloc()), lang::OutOfMemoryException);
	// The switch is static, so leaving it on would make later allocations of this type fail as
	// well.
	FailingAlloc::fail = false;
	EXPECT_EQ(block, a.begin());
	EXPECT_EQ(8, a.size());
	EXPECT_EQ(8, a.capacity());
	EXPECT_EQ(7, a[0].value);
}

namespace
{

template <class T>
class ArrayCopyFailureTest : public ::testing::Test
{
};

// One type has moves that cannot throw, the other has copies alone. Array has to take different
// routes for them, yet owes both the same guarantee.
typedef ::testing::Types<fragile::Movable, fragile::CopyOnly> FragileElements;
TYPED_TEST_SUITE(ArrayCopyFailureTest, FragileElements);

/** Size, capacity and values of an array. */
template <class T>
std::vector<int> stateOf(const Array<T>& a)
{
	// The order matters to callers: index 1 is the capacity, which the failure test checks before
	// it starts.
	std::vector<int> state = {a.size(), a.capacity()};
	for (const T& item : a)
		state.push_back(item.v);
	return state;
}

/** An array of n elements 1..n in a block of capacity cap. */
template <class T>
Array<T> numbered(int n, int cap)
{
	Array<T> a;
	// Growing to cap and then shrinking leaves spare slots, since shrinking keeps the block. The
	// 32-byte minimum still applies: numbered(2, 2) ends up with capacity 8.
	a.resize(cap);
	a.resize(n);
	for (int i = 0; i < n; ++i)
		a[i] = T(i + 1);
	return a;
}

/** A copy of a made while no copy fails. */
template <class T>
Array<T> copyUnfailing(const Array<T>& a)
{
	// The countdown is set aside so that preparing an operand does not use up the copies meant for
	// the operation under test.
	const int left = fragile::g_copiesLeft;
	fragile::g_copiesLeft = -1;
	Array<T> copy(a);
	fragile::g_copiesLeft = left;
	return copy;
}

} // namespace

TYPED_TEST(ArrayCopyFailureTest, FailedCopiesLeaveTheArrayAsItWas)
{
	typedef Array<TypeParam> A;
	const A longer = numbered<TypeParam>(12, 12);
	const A shorter = numbered<TypeParam>(2, 2);
	// Shifting or moving elements costs Movable no copies, so the cases that only do that cannot
	// fail for it. CopyOnly has to copy there.
	const bool movesCopyNothing = std::is_same<TypeParam, fragile::Movable>::value;
	// Blocks of 4-byte elements start at capacity 8: full arrays hold 8.
	const struct
	{
		const char* name;
		int size, cap;
		std::function<void(A&)> change;
		// Whether the change copies at all. Shrinking does so for both types, because resetting
		// the dropped slots takes copies.
		bool copies;
	} cases[] = {
		{"add to a full array", 8, 8, [](A& a) { a.add(TypeParam(99)); }, true},
		{"add within the capacity", 3, 8, [](A& a) { a.add(TypeParam(99)); }, true},
		{"add an own element to a full array", 8, 8, [](A& a) { a.add(a[1]); }, true},
		{"insert at the front", 3, 8, [](A& a) { a.add(0, TypeParam(99)); }, true},
		{"insert into a full array", 8, 8, [](A& a) { a.add(1, TypeParam(99)); }, true},
		{"remove the first", 8, 8, [](A& a) { a.remove(0); }, !movesCopyNothing},
		{"fill up to the capacity", 1, 8, [](A& a) { a.resize(8, TypeParam(7)); }, true},
		{"fill beyond the capacity", 3, 8, [](A& a) { a.resize(12, TypeParam(7)); }, true},
		{"shrink", 8, 8, [](A& a) { a.resize(1); }, true},
		{"assign a longer array", 3, 8, [&](A& a) { a = longer; }, true},
		{"assign a shorter array", 8, 8, [&](A& a) { a = shorter; }, true},
		// Moved into a block where they fit, elements that have no safe move are copied.
		{"move a shorter array in", 8, 8, [&](A& a) { a = copyUnfailing(shorter); }, !movesCopyNothing},
	};
	for (const auto& c : cases)
	{
		const std::vector<int> before = stateOf(numbered<TypeParam>(c.size, c.cap));
		ASSERT_EQ(before[1], c.cap) << c.name;
		int failures = 0;
		// Each round starts from a fresh array and makes a later copy fail, until the change runs
		// through. A change without copies completes in the first round, so failures stays 0 and
		// must match the copies flag.
		fragile::failEachCopyInTurn([&] { return numbered<TypeParam>(c.size, c.cap); }, c.change,
			[&](const A& a, int failAt) {
				++failures;
				EXPECT_EQ(stateOf(a), before) << c.name << ", copy " << failAt << " failing";
			});
		EXPECT_EQ(failures > 0, c.copies) << c.name;
	}
	// Slots up to the capacity hold live elements, so the two remaining arrays account for 12 + 8
	// = 20. The comparison is absolute and relies on no fragile element having been alive when the
	// test began.
	EXPECT_EQ(fragile::g_live, longer.capacity() + shorter.capacity()) << "elements leaked or lost";
}

TYPED_TEST(ArrayCopyFailureTest, CopyConstructionFailsWithoutLeaking)
{
	typedef Array<TypeParam> A;
	const A source = numbered<TypeParam>(5, 8);
	const int live = fragile::g_live;
	// There is no state to preserve here, so a dummy 0 stands in for it. What counts is that
	// elements already built in the unfinished copy are destroyed when a later one throws.
	fragile::failEachCopyInTurn([] { return 0; }, [&](int&) { A copy(source); },
		[&](int, int failAt) { EXPECT_EQ(fragile::g_live, live) << "copy " << failAt << " failing"; });
	EXPECT_EQ(fragile::g_live, live);
}

TEST(ArrayTest, MovesTakeTheBlock)
{
	Array<String> a;
	a.add("one");
	a.add("two");
	const String* block = a.begin();
	Array<String> b(std::move(a));
	EXPECT_EQ(b.begin(), block);
	EXPECT_EQ(2, b.size());
	EXPECT_EQ(nullptr, a.begin());
	EXPECT_EQ(0, a.size());
	EXPECT_EQ(0, a.capacity());
	a.add("again"); // a moved-from array is an empty one
	EXPECT_EQ(String("again"), a[0]);

	Counted::live = 0;
	Array<Ptr<Counted>> shared;
	shared.add(new Counted);
	Array<Ptr<Counted>> other;
	other.add(new Counted);
	other = std::move(shared); // other's own element is let go
	EXPECT_EQ(1, Counted::live);
	EXPECT_EQ(1, other.size());
	EXPECT_EQ(0, shared.size());
}

TEST(ArrayTest, MoveAssignmentNeverLowersTheCapacity)
{
	// Elements that fit move into the own block, which stays; the slots beyond and the moved-from
	// array's vacated slots hold default elements, and the moved-from array keeps its block.
	Array<String> target;
	target.resize(20, "old");
	target.resize(10);
	const String* block = target.begin();
	Array<String> source;
	source.add("a");
	source.add("b");
	source.add("c");
	const int sourceCapacity = source.capacity();
	const String* sourceBlock = source.begin();
	// Three elements fit into 20 slots, so they are moved one by one and both arrays keep their
	// blocks. Target slots 3 to 9 held "old" and must be reset.
	target = std::move(source);
	EXPECT_EQ(20, target.capacity());
	EXPECT_EQ(block, target.begin());
	ASSERT_EQ(3, target.size());
	EXPECT_EQ(String("c"), target[2]);
	for (int i = 3; i < 10; ++i)
		EXPECT_EQ(String(), target.begin()[i]) << i;
	EXPECT_EQ(0, source.size());
	EXPECT_EQ(sourceCapacity, source.capacity());
	EXPECT_EQ(sourceBlock, source.begin());
	EXPECT_EQ(String(), source.begin()[0]);

	// A larger block is taken whole; the moved-from array is left without one.
	Array<String> larger;
	larger.resize(30, "new");
	const String* largerBlock = larger.begin();
	target = std::move(larger);
	EXPECT_EQ(30, target.capacity());
	EXPECT_EQ(largerBlock, target.begin());
	EXPECT_EQ(30, target.size());
	EXPECT_EQ(nullptr, larger.begin());
	EXPECT_EQ(0, larger.capacity());

	// Shared references let go where their slots are vacated, on both sides.
	Counted::live = 0;
	Array<Ptr<Counted>> held;
	for (int i = 0; i < 4; ++i)
		held.add(new Counted);
	const int heldCapacity = held.capacity();
	Array<Ptr<Counted>> one;
	one.add(new Counted);
	// Five objects are alive before this. The four in held are released, the first by overwriting
	// and the others by resetting their slots, which leaves the one moved in.
	held = std::move(one);
	EXPECT_EQ(heldCapacity, held.capacity());
	EXPECT_EQ(1, held.size());
	EXPECT_EQ(1, Counted::live);
	// Even an empty source without a block does not cost the target its own block.
	held = Array<Ptr<Counted>>();
	EXPECT_EQ(heldCapacity, held.capacity());
	EXPECT_EQ(0, Counted::live);

	// Because elements that fit are assigned singly, the array's move assignment can be noexcept
	// only if the element's own move is.
	static_assert(std::is_nothrow_move_assignable<Array<String>>::value, "strings move without throwing");
	static_assert(!std::is_nothrow_move_assignable<Array<fragile::CopyOnly>>::value, "copies may throw");
}
