/*
 * Checks the intrusive reference counting of lang::Object and lang::Ptr: the count lives in the
 * object, Ptr raises and lowers it, and the last release deletes the object. The helper types
 * report their destruction by incrementing an int that the test owns, so a test can tell a
 * deletion from a mere drop in the count.
 */
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <utility>

using lang::Object;
using lang::Ptr;

namespace
{

struct Base : Object
{
	int* destroyed;
	explicit Base(int* d) : destroyed(d) {}
};

// Destruction must run through the most derived destructor.
struct Derived : Base
{
	int* derivedDestroyed;
	Derived(int* d, int* dd) : Base(d), derivedDestroyed(dd) {}
	// The override compiles only because Object's destructor is virtual, which deleting a Derived
	// through a base pointer depends on.
	~Derived() override { ++*derivedDestroyed; }
};

// Writes through the caller's pointer on destruction, so the int must outlive the object. Copies
// share the same pointer and add to the same int.
struct Counted : Object
{
	int* destroyed;
	explicit Counted(int* d) : destroyed(d) {}
	~Counted() override { ++*destroyed; }
};

} // namespace

TEST(ObjectTest, CopyStartsWithCountZero)
{
	int destroyed = 0;
	Ptr<Counted> held = new Counted(&destroyed);
	Ptr<Counted> again = held;
	ASSERT_EQ(2, held->referenceCount());

	// Lives on the stack and must never be put in a Ptr, whose last release would delete it. A
	// copied count of 2 would claim references that nobody holds.
	Counted copy(*held);
	EXPECT_EQ(0, copy.referenceCount());

	Ptr<Counted> other = new Counted(&destroyed);
	*other = *held; // assignment keeps each object's own count
	EXPECT_EQ(1, other->referenceCount());
	EXPECT_EQ(2, held->referenceCount());
}

TEST(PtrTest, CopyAndReleaseCountAndDelete)
{
	int destroyed = 0;
	Counted* o = new Counted(&destroyed);
	{
		Ptr<Counted> a(o);
		EXPECT_EQ(1, o->referenceCount());
		{
			Ptr<Counted> b(a);
			Ptr<Counted> c;
			c = b;
			// One reference each for a, b and c; leaving the inner block gives back two of them,
			// so the object survives with a.
			EXPECT_EQ(3, o->referenceCount());
		}
		EXPECT_EQ(1, o->referenceCount());
		EXPECT_EQ(0, destroyed);
	}
	EXPECT_EQ(1, destroyed);
}

TEST(PtrTest, MovesHandOverTheReference)
{
	int destroyed = 0;
	Counted* o = new Counted(&destroyed);
	Ptr<Counted> a(o);
	// A move passes on the existing reference: the count stays 1 and the source becomes null.
	Ptr<Counted> b(std::move(a));
	EXPECT_EQ(nullptr, a.ptr());
	EXPECT_EQ(1, o->referenceCount());
	int otherDestroyed = 0;
	Ptr<Counted> c(new Counted(&otherDestroyed));
	c = std::move(b); // c's old object goes
	EXPECT_EQ(1, otherDestroyed);
	EXPECT_EQ(nullptr, b.ptr());
	EXPECT_EQ(1, o->referenceCount());
	Ptr<Counted>& same = c;
	// A self-move through the alias must not release the only reference or leave c null.
	c = std::move(same);
	EXPECT_EQ(1, o->referenceCount());
	// Drops the last reference, so the object is deleted here and o dangles from now on.
	c = nullptr;
	EXPECT_EQ(1, destroyed);
}

TEST(PtrTest, SelfAssignmentKeepsObjectAndCount)
{
	int destroyed = 0;
	Ptr<Counted> a = new Counted(&destroyed);
	Ptr<Counted>& same = a;
	a = same;
	EXPECT_EQ(1, a->referenceCount());
	// Assigns the raw pointer that a already holds. With a count of 1, releasing the old object
	// before taking the new reference would delete it.
	a = a.ptr();
	EXPECT_EQ(1, a->referenceCount());
	EXPECT_EQ(0, destroyed);
}

TEST(PtrTest, AssignmentReleasesOldObjectAndNullIsAllowed)
{
	int first = 0;
	int second = 0;
	Ptr<Counted> a = new Counted(&first);
	// The old object goes during the assignment itself, not at the end of the scope.
	a = new Counted(&second);
	EXPECT_EQ(1, first);
	EXPECT_EQ(0, second);
	a = nullptr;
	EXPECT_EQ(1, second);
	EXPECT_TRUE(a == nullptr);
	Ptr<Counted> empty(a);
	EXPECT_EQ(nullptr, empty.ptr());
}

TEST(PtrTest, LastReleaseRunsMostDerivedDestructor)
{
	int baseDestroyed = 0;
	int derivedDestroyed = 0;
	{
		Ptr<Derived> d = new Derived(&baseDestroyed, &derivedDestroyed);
		// Pointers of different static types share one count because it is kept in the Object
		// base.
		Ptr<Base> b = d;
		Ptr<Object> o = b;
		EXPECT_EQ(3, o->referenceCount());
		EXPECT_EQ(d.ptr(), b.ptr());
	}
	EXPECT_EQ(1, derivedDestroyed);
}

TEST(PtrTest, AccessOperators)
{
	int destroyed = 0;
	Counted* raw = new Counted(&destroyed);
	Ptr<Counted> p = raw;
	EXPECT_EQ(raw, p.ptr());
	EXPECT_EQ(raw, &*p);
	EXPECT_EQ(&destroyed, p->destroyed);
	// The implicit conversion only lends the raw pointer; p still owns the object.
	Counted* converted = p;
	EXPECT_EQ(raw, converted);
}
