#ifndef TESTS_LANG_FRAGILECOPIES_H
#define TESTS_LANG_FRAGILECOPIES_H

// Elements whose copies fail on demand: the countdown lets a test make the n-th copy throw, and
// the live count shows whether a failed operation leaked or lost elements.
#include <stdexcept>
#include <utility>

namespace fragile
{

struct CopyFailure : std::runtime_error
{
	CopyFailure() : std::runtime_error("copy failed") {}
};

/** Copies that may still succeed; below 0 every copy succeeds. */
inline int g_copiesLeft = -1;
inline int g_live = 0;

inline void copying()
{
	if (g_copiesLeft == 0)
		throw CopyFailure();
	if (g_copiesLeft > 0)
		--g_copiesLeft;
}

/** Copies may fail, moves never do (like a heap string). */
struct Movable
{
	int v;

	Movable(int value = 0) : v(value) { ++g_live; }
	Movable(const Movable& o) : v(o.v)
	{
		copying();
		++g_live;
	}
	Movable(Movable&& o) noexcept : v(o.v) { ++g_live; }
	~Movable() { --g_live; }
	Movable& operator=(const Movable& o)
	{
		copying();
		v = o.v;
		return *this;
	}
	Movable& operator=(Movable&& o) noexcept
	{
		v = o.v;
		return *this;
	}
};

/** Copies may fail, and there is nothing but copies. */
struct CopyOnly
{
	int v;

	CopyOnly(int value = 0) : v(value) { ++g_live; }
	CopyOnly(const CopyOnly& o) : v(o.v)
	{
		copying();
		++g_live;
	}
	~CopyOnly() { --g_live; }
	CopyOnly& operator=(const CopyOnly& o)
	{
		copying();
		v = o.v;
		return *this;
	}
};

template <class T>
bool operator==(const T& a, const T& b)
{
	return a.v == b.v;
}

/** Hash of a fragile key: its value. */
struct Hash
{
	template <class T>
	int operator()(const T& key) const
	{
		return key.v;
	}
};

/**
 * Runs change on fresh states from make with the 0th, 1st, 2nd, ... copy failing until a run
 * completes; after each failure, check sees the state the change left.
 */
template <class Make, class Change, class Check>
void failEachCopyInTurn(Make make, Change change, Check check)
{
	for (int failAt = 0; failAt < 1000; ++failAt)
	{
		auto state = make();
		g_copiesLeft = failAt;
		try
		{
			change(state);
			g_copiesLeft = -1;
			return;
		}
		catch (const CopyFailure&)
		{
			g_copiesLeft = -1;
			check(state, failAt);
		}
	}
}

} // fragile

#endif
