// Shipped script and level files: packed as the game reads them (entry 0 of a 7z archive,
// enciphered with the data key), checked before they are packed, and read back.
#include "ToolTestSupport.h"
#include <tools/ScriptPacker.h>

namespace
{

using tooltest::ToolTest;

// Runs text through the packer and the two checkers, then compares what comes back or the message
// thrown. messageOf turns a call into a string, "<no exception>" for one that returns, so success
// and failure are compared the same way. The tests hold their input in memory and write no scratch
// files.
typedef ToolTest ScriptPackerTest;

TEST_F(ScriptPackerTest, APackedFileReadsBackOnlyWithItsKey)
{
	const std::string text = "level = 3\nname = \"Grüße\"\n";
	const std::string shipped = tools::packShippedFile(text, "script.lua", tools::dataKey());
	EXPECT_EQ(0u, shipped.size() % 16);
	EXPECT_EQ(text, tools::unpackShippedFile(shipped, tools::dataKey(), "script.lua"));

	tools::CipherKey other;
	// Sixty-four '7' digits make 32 bytes of 0x77. The round trip below shows that this key works
	// by itself, so the failure after it comes from the mismatch.
	ASSERT_TRUE(tools::keyFromHex(std::string(64, '7'), other));
	EXPECT_EQ(text, tools::unpackShippedFile(tools::packShippedFile(text, "s.lua", other), other, "s.lua"));
	const std::string wrongKey = messageOf([&] { tools::unpackShippedFile(shipped, other, "script.lua"); });
	EXPECT_TRUE(wrongKey.find("script.lua") != std::string::npos) << wrongKey;
	EXPECT_NE("<no exception>", messageOf([&] { tools::unpackShippedFile(text, tools::dataKey(), "plain.lua"); }));
}

TEST_F(ScriptPackerTest, KeysAreSixtyFourHexDigits)
{
	// Starts with three bytes, so that the size check after both refusals shows a failed parse
	// leaves the key alone.
	tools::CipherKey key = {1, 2, 3};
	EXPECT_FALSE(tools::keyFromHex("abc", key));
	// The length is right here, so only the 'g' can cause the refusal.
	EXPECT_FALSE(tools::keyFromHex(std::string(63, 'a') + "g", key));
	EXPECT_EQ(3u, key.size());
	EXPECT_TRUE(tools::keyFromHex(std::string(62, '0') + "Ff", key));
	// Stops the test on a wrong size, since key[31] would then read past the end.
	ASSERT_EQ(32u, key.size());
	EXPECT_EQ(0xFF, key[31]);
}

TEST_F(ScriptPackerTest, ScriptsMustCompile)
{
	EXPECT_EQ("<no exception>", messageOf([] { tools::checkScript("function f() return 1 end\n", "a.lua"); }));
	EXPECT_EQ("demo/b.lua:2: '<eof>' expected near 'end'",
		messageOf([] { tools::checkScript("x = 1\nend\n", "demo/b.lua"); }));
}

TEST_F(ScriptPackerTest, LevelsMustRunAloneAndNameTheirOwnFile)
{
	struct Case
	{
		const char* text;
		const char* message;
	};
	// The name must match as a whole string, so even a folder before level1.lua is refused.
	const Case cases[] = {
		{"filename = \"level1.lua\"\nworld = { a = { x = 1 } }\n", "<no exception>"},
		{"world = {}\n", "l.lua: the level sets no filename; it ships as \"level1.lua\""},
		{"filename = \"level2.lua\"\n",
			"l.lua: the level's filename is \"level2.lua\", but it ships as \"level1.lua\""},
		{"filename = \"levels/level1.lua\"\n",
			"l.lua: the level's filename is \"levels/level1.lua\", but it ships as \"level1.lua\""},
		// A level sees no library: it can only assign values.
		{"filename = \"level1.lua\"\nx = math.floor(1.5)\n", "l.lua:2: attempt to index global 'math' (a nil value)"},
		{"filename = \"level1.lua\"\nwhile true do end\n", "l.lua:2: the level did not finish within 50000000 steps"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf([&] { tools::checkLevel(c.text, "l.lua", "level1.lua"); })) << c.text;
}

} // namespace
