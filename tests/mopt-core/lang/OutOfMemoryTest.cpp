// The containers' one out-of-memory policy: a block that cannot be allocated raises
// lang::OutOfMemoryException, never std::bad_alloc, and leaves the container as it was. This
// program's own non-throwing operator new can be told to fail.
#include <lang/Array.h>
#include <lang/HashTable.h>
#include <lang/OutOfMemoryException.h>
#include <gtest/gtest.h>
#include <functional>
#include <new>
#include <vector>

namespace
{

bool s_allocationsFail = false;

} // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	if (s_allocationsFail)
		return nullptr;
	try
	{
		return ::operator new(size);
	}
	catch (...)
	{
		return nullptr;
	}
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	if (s_allocationsFail)
		return nullptr;
	try
	{
		return ::operator new[](size);
	}
	catch (...)
	{
		return nullptr;
	}
}

namespace
{

std::vector<int> stateOf(const lang::Array<int>& a)
{
	std::vector<int> state = {a.size(), a.capacity()};
	state.insert(state.end(), a.begin(), a.end());
	return state;
}

std::vector<int> stateOf(const lang::Hashtable<int, int>& t)
{
	std::vector<int> state = {t.capacity(), t.size()};
	for (lang::HashtableIterator<int, int> it(t); it.valid(); it.next())
	{
		state.push_back(it.key());
		state.push_back(it.value());
	}
	return state;
}

} // namespace

TEST(OutOfMemoryTest, ContainersRaiseTheirOwnExceptionAndStayAsTheyWere)
{
	lang::Array<int> full;
	full.resize(8, 3); // capacity 8
	lang::Hashtable<int, int> roomy; // 1 and 38 share a bucket at capacity 37
	roomy[1] = 10;
	roomy[38] = 380;
	lang::Hashtable<int, int> atThreshold = roomy; // 26 entries: the next insertion grows
	for (int k = 2; atThreshold.size() < 26; ++k)
		atThreshold[k] = k;

	const struct
	{
		const char* name;
		std::function<void()> change;
	} cases[] = {
		{"array growth", [&] { full.add(4); }},
		{"array copy", [&] { lang::Array<int> copy(full); }},
		{"table growth", [&] { atThreshold[100] = 1; }},
		{"new chained pair", [&] { roomy[75] = 1; }},
		{"table copy", [&] { lang::Hashtable<int, int> copy(roomy); }},
	};
	for (const auto& c : cases)
	{
		const std::vector<int> before[3] = {stateOf(full), stateOf(roomy), stateOf(atThreshold)};
		s_allocationsFail = true;
		EXPECT_THROW(c.change(), lang::OutOfMemoryException) << c.name;
		s_allocationsFail = false;
		EXPECT_EQ(stateOf(full), before[0]) << c.name;
		EXPECT_EQ(stateOf(roomy), before[1]) << c.name;
		EXPECT_EQ(stateOf(atThreshold), before[2]) << c.name;
	}
}
