/*
 * Checks the text, length and capacity that String shows after construction, assignment, move,
 * append, resize and search. Much of it turns on storage: short texts sit in a buffer inside the
 * object, longer ones in a heap block, and the tests tell the two apart by capacity() and by the
 * address from c_str(). Expected capacities are exact, so a change to the growth rule breaks
 * several tests at once.
 */
#include <lang/String.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using lang::String;

namespace
{

// Takes the length from the string rather than from the first NUL, so embedded NUL bytes take part
// in the comparison.
std::string bytes(const String& s) { return std::string(s.c_str(), static_cast<size_t>(s.length())); }

} // namespace

TEST(StringTest, InlineUpToFifteenBytesThenHeap)
{
	String empty;
	EXPECT_EQ(0, empty.length());
	EXPECT_EQ(15, empty.capacity());
	EXPECT_STREQ("", empty.c_str());

	String fifteen("123456789012345");
	EXPECT_EQ(15, fifteen.capacity());

	String s;
	// Sixteen bytes do not fit in 15, so the capacity grows by half, 15 + 7 = 22, which is more
	// than the text needs.
	s = "1234567890123456";
	EXPECT_EQ(22, s.capacity());
	EXPECT_STREQ("1234567890123456", s.c_str());

	String null(static_cast<const char*>(nullptr));
	EXPECT_EQ(0, null.length());
}

TEST(StringTest, AppendingGrowsByHalf)
{
	String s;
	std::vector<int> capacities;
	for (int i = 0; i < 80; ++i)
	{
		s.append("x");
		// Records a capacity only when it changes, which leaves one entry for each growth step.
		if (capacities.empty() || capacities.back() != s.capacity())
			capacities.push_back(s.capacity());
	}
	// Half is rounded down at each step: 22 + 11 = 33, 33 + 16 = 49, 49 + 24 = 73, 73 + 36 = 109.
	EXPECT_EQ((std::vector<int>{15, 22, 33, 49, 73, 109}), capacities);
	EXPECT_EQ(80, s.length());
	EXPECT_EQ('\0', s.c_str()[80]);

	String big;
	big.append(String(std::string(100, 'a').c_str()));
	EXPECT_EQ(100, big.capacity()); // the need wins over 1.5 times 15
}

TEST(StringTest, CapacityNeverShrinks)
{
	String s(std::string(40, 'a').c_str());
	s.append(std::string(10, 'b').c_str());
	// The text needs 50 bytes, but half more than 40 is 60, and the larger number wins.
	EXPECT_EQ(60, s.capacity());
	s = "abc";
	EXPECT_EQ(60, s.capacity());
	EXPECT_STREQ("abc", s.c_str());
	s.resize(0);
	EXPECT_EQ(60, s.capacity());
}

TEST(StringTest, CopyGetsCapacityOfItsLength)
{
	String grown;
	for (int i = 0; i < 16; ++i)
		grown.append("y"); // capacity 22
	grown.append("yyyyyyyy"); // 24 bytes, capacity 33
	ASSERT_EQ(33, grown.capacity());
	String copy(grown);
	// The copy does not inherit 33. It starts from the inline 15, and its need of 24 beats the
	// growth step of 22.
	EXPECT_EQ(24, copy.capacity());
	EXPECT_EQ(grown, copy);

	String shortOne("abc");
	String shortCopy(shortOne);
	EXPECT_EQ(15, shortCopy.capacity());
	String mid("12345678901234567");
	// Here the growth step wins: 17 bytes are needed, but a string leaving the inline buffer gets
	// at least 22.
	EXPECT_EQ(22, String(mid).capacity());
}

TEST(StringTest, MovesTakeTheBytes)
{
	const struct
	{
		const char* text;
		bool heap;
	} cases[] = {{"short", false}, {"a text beyond the inline fifteen bytes", true}};
	for (const auto& c : cases)
	{
		String source(c.text);
		// The address is read before the move and later only compared. Inline text has to be
		// copied into the new object, so its address must differ.
		const char* block = source.c_str();
		String moved(std::move(source));
		EXPECT_EQ(bytes(moved), c.text);
		EXPECT_EQ(moved.c_str() == block, c.heap) << c.text; // a heap block changes hands
		EXPECT_EQ(bytes(source), "");
		EXPECT_EQ(15, source.capacity());

		String target("an earlier text on the heap, to be freed");
		target = std::move(moved);
		EXPECT_EQ(bytes(target), c.text);
		EXPECT_EQ(bytes(moved), "");
		moved = "usable again";
		EXPECT_EQ(bytes(moved), "usable again");
		// Moving a string onto itself must keep the text, so the assignment may not free or clear
		// the target before it knows the source is another object.
		String& same = target;
		target = std::move(same);
		EXPECT_EQ(bytes(target), c.text);
	}
}

TEST(StringTest, MoveAssignmentNeverLowersTheCapacity)
{
	// A string of the given capacity holding text: grown by appending, then assigned the text.
	const auto grownTo = [](int capacity, const char* text) {
		// Appending single bytes walks the capacity through 15, 22, 33 and 49, so the result is
		// exact only for one of these steps. The later assignment shortens the text and keeps the
		// block.
		String s;
		while (s.capacity() < capacity)
			s.append("x");
		s = text;
		return s;
	};
	const std::string text3 = "abc", text30 = std::string(30, 't'), text40 = std::string(40, 'f');
	const struct
	{
		const char* name;
		int targetCapacity;
		std::string source;
		int sourceCapacity;
		// The block is taken only when the text does not fit in the target: 40 bytes do not fit in
		// 33, while 30 bytes are copied into 49 or 33.
		bool taken; // the source's block changes hands
		int capacity;
	} cases[] = {
		{"a short text into a heap block", 49, text3, 15, false, 49},
		{"a heap text that fits", 49, text30, 33, false, 49},
		{"a heap text that fits an equal block", 33, text30, 33, false, 33},
		{"a heap text beyond the block", 33, text40, 49, true, 49},
		{"a heap text into the inline buffer", 15, text30, 33, true, 33},
		{"a short text into the inline buffer", 15, text3, 15, false, 15},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		String target = grownTo(c.targetCapacity, "old text");
		String source = grownTo(c.sourceCapacity, c.source.c_str());
		ASSERT_EQ(c.targetCapacity, target.capacity());
		ASSERT_EQ(c.sourceCapacity, source.capacity());
		// Both addresses must be read before the move, since afterwards they tell whose block the
		// target holds.
		const char* targetBytes = target.c_str();
		const char* sourceBytes = source.c_str();
		target = std::move(source);
		EXPECT_EQ(c.source, bytes(target));
		EXPECT_EQ(c.capacity, target.capacity());
		EXPECT_EQ(c.taken ? sourceBytes : targetBytes, target.c_str());
		// The moved-from string is empty: a new string when its block was taken, else with it.
		EXPECT_EQ("", bytes(source));
		EXPECT_EQ(c.taken ? 15 : c.sourceCapacity, source.capacity());
	}
	// The case of the fault: a temporary short text keeps the 40-byte block.
	String kept(std::string(40, 'k').c_str());
	ASSERT_EQ(40, kept.capacity());
	kept = String("abc");
	EXPECT_EQ(40, kept.capacity());
	EXPECT_EQ("abc", bytes(kept));
}

TEST(StringTest, AssignPartOfItself)
{
	String s("0123456789abcdefghij");
	// Source and destination overlap in the same buffer, so the 18 remaining bytes have to be
	// shifted without being overwritten before they are read.
	s.assign(s, 2);
	EXPECT_EQ("23456789abcdefghij", bytes(s));

	String t("0123456789abcdefghij");
	// The same overlap through a bare pointer, where the argument is not a String that could be
	// compared with the target.
	t.assign(t.c_str() + 2, 5);
	EXPECT_EQ("23456", bytes(t));

	String u("hello");
	u.assign(u, 1, 3);
	EXPECT_EQ("ell", bytes(u));

	String v;
	// The count is cut to what is left: from index 4 of six bytes, 100 becomes 2.
	v.assign(String("abcdef"), 4, 100);
	EXPECT_EQ("ef", bytes(v));
	v.assign(String("abcdef"), 10, 2); // a start past the end gives nothing
	EXPECT_EQ("", bytes(v));
}

TEST(StringTest, AppendPartsAndItself)
{
	String s("abc");
	s.append(String("xyz"), 1, 1);
	EXPECT_EQ("abcy", bytes(s));
	s.append(s);
	EXPECT_EQ("abcyabcy", bytes(s));
	// Eight bytes become 16, one more than fits inline, so the block grows to 22; the next call
	// needs 32 and grows again to 33.
	s.append(s);
	s.append(s); // grows out of the inline buffer while reading itself
	EXPECT_EQ("abcyabcyabcyabcyabcyabcyabcyabcy", bytes(s));
	s.append(String("q"), 0, 0);
	EXPECT_EQ(32, s.length());
}

TEST(StringTest, ResizeCutsOrFillsWithNul)
{
	String s("abcdef");
	s.resize(3);
	EXPECT_EQ("abc", bytes(s));
	// The bytes after the new end must be cleared when the string grows again, or the "def" cut
	// off above would come back.
	s.resize(20);
	EXPECT_EQ(20, s.length());
	EXPECT_EQ(std::string("abc") + std::string(17, '\0'), bytes(s));
	EXPECT_EQ('\0', s.c_str()[20]);
}

TEST(StringTest, EqualityAndOrder)
{
	EXPECT_EQ(String("abc"), String("abc"));
	EXPECT_NE(String("abc"), String("abd"));
	EXPECT_NE(String("abc"), String("ab"));
	EXPECT_LT(String("ab"), String("abc"));
	EXPECT_LT(String("abc"), String("abd"));
	// 0xC3 is above 'z' (0x7A) as an unsigned byte, but as a signed char it would be negative and
	// sort first.
	EXPECT_LT(String("z"), String("\xc3\xa4")); // bytes compare unsigned
	EXPECT_FALSE(String("abc") < String("abc"));
	EXPECT_TRUE(String("abc") == "abc");
	EXPECT_TRUE("abd" != String("abc"));
	String withNul("a");
	// The string is now 'a' and a NUL. A comparison that stopped at the NUL would call it equal to
	// "a".
	withNul.resize(2);
	EXPECT_NE(String("a"), withNul);
	EXPECT_LT(String("a"), withNul);
}

TEST(StringTest, Concatenation)
{
	String a("left");
	EXPECT_EQ("left-right", bytes(a + "-" + String("right")));
	EXPECT_EQ("left", bytes(a));
}

TEST(StringTest, IndexOf)
{
	// The search starts at from, and a negative from counts as 0. An empty search text is not
	// found, even in a text that has room for it.
	const struct
	{
		const char* text;
		const char* what;
		int from;
		int expected;
	} cases[] = {
		{"hello world", "o", 0, 4},
		{"hello world", "o", 5, 7},
		{"hello world", "world", 0, 6},
		{"hello world", "world", 7, -1}, // past the last possible start
		{"hello world", "", 0, -1},
		{"", "a", 0, -1},
		{"aaa", "aa", 1, 1},
		{"abc", "abcd", 0, -1},
		{"abc", "a", -3, 0},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, String(c.text).indexOf(c.what, c.from)) << c.text << " / " << c.what;
}

TEST(StringTest, GetCharsAndGet)
{
	String s("abcdef");
	char buf[8] = "-------";
	// The end index is exclusive and no terminator is written: bytes 1 to 3 are copied and the
	// dash after them stays.
	s.getChars(1, 4, buf);
	EXPECT_STREQ("bcd----", buf);
	s.getChars(4, 4, buf);
	EXPECT_STREQ("bcd----", buf);

	char small[4];
	// Unlike getChars, get counts the terminator in the size: four bytes hold three characters and
	// a NUL, one byte holds just the NUL.
	s.get(small, sizeof(small));
	EXPECT_STREQ("abc", small);
	char one[1];
	s.get(one, 1);
	EXPECT_STREQ("", one);
}

TEST(StringTest, CaseMappingLeavesNonAsciiBytes)
{
	// The literal is split because a hex escape takes every hex digit that follows, and the 'e'
	// would become part of \x9f.
	String s("Gr\xc3\xbc\xc3\x9f"
			 "e Ab-z 9");
	EXPECT_EQ("GR\xc3\xbc\xc3\x9f"
			  "E AB-Z 9",
		bytes(s.toUpperCase()));
	EXPECT_EQ("gr\xc3\xbc\xc3\x9f"
			  "e ab-z 9",
		bytes(s.toLowerCase()));
	EXPECT_EQ("Gr\xc3\xbc\xc3\x9f"
			  "e Ab-z 9",
		bytes(s));
}

TEST(StringTest, ReplaceBytes) { EXPECT_EQ("a/b/c", bytes(String("a\\b\\c").replace('\\', '/'))); }
