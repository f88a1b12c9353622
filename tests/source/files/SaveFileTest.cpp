#include "GameTestSupport.h"
#include <files/FileKeys.h>
#include <files/SaveFile.h>
#include <support/GuardedChild.h>
#include <fstream>
#include <sstream>

namespace
{

/** Save texts that would hold the start-up for ever, or for minutes and gigabytes. */
const struct
{
	const char* what;
	const char* text;
} s_hostileSaves[] = {
	{"endless loop", "while true do end"},
	{"assignments before an endless loop", "marbles = 3 while true do end"},
	{"long string repeat", "marbles = ('a'):rep(2^30)"},
	{"slow pattern", "marbles = ('a'):rep(60):find(('a*'):rep(8) .. 'b')"},
	{"doubling string", "stone = 'stone' while true do stone = stone .. stone end"},
	{"growing table", "planks = {} local i = 0 while true do i = i + 1 planks[i] = {i} end"},
	{"deep recursion", "local function grumble() return 1 + grumble() end grumble()"},
};

/** An application-data folder of its own and the keys of the save files. */
class SaveBudgetTest : public ::testing::Test
{
protected:
	fixture::ScratchFolder scratch{"save-budget"};
	std::string appDataDir;
	FileKeys keys = FileKeys::build(CipherKeys::current(), "marble-device");

	void SetUp() override
	{
		appDataDir = scratch.path() + "/appdata/";
		::mkdir(appDataDir.c_str(), 0700);
		io::AppDataInputStream::setRootPath(appDataDir.c_str());
		io::AppDataOutputStream::setRootPath(appDataDir.c_str());
	}

	void TearDown() override
	{
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}
};

} // namespace

TEST_F(SaveBudgetTest, HostileSavesAreReadAsEmptyTablesAndTheStateStaysAsItWas)
{
	// Each is read plain and enciphered by one state, in a process that the guard ends if it hangs.
	const std::string reportPath = scratch.path("report");
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		std::ofstream report(reportPath);
		lua::LuaState state;
		lua_Alloc alloc = lua_getallocf(state.lua(), nullptr);
		const SaveFile saves(keys);
		for (const auto& save : s_hostileSaves)
		{
			const std::string forms[] = {save.text, gametest::enciphered(keys.persistentKey, save.text)};
			for (const std::string& bytes : forms)
			{
				gametest::writeFile(appDataDir + "save.lua", bytes);
				const SaveFile::Reading reading = saves.read(&state, "save.lua");
				report << save.what << ": " << reading.table.size() << (reading.failed ? " failed" : "") << "\n";
			}
			report << save.what << " left: stack " << lua_gettop(state.lua())
				   << (lua_gethook(state.lua()) != nullptr ? ", hook" : "")
				   << (lua_getallocf(state.lua(), nullptr) != alloc ? ", allocator" : "") << "\n";
		}
		// The same state then runs scripts unbounded, and reads a save the game wrote.
		// Forty million instructions: more than a save may run (numbers are floats: no count past 2^24).
		const std::string code =
			"count = 0 for i = 1, 10000 do for j = 1, 4000 do end count = count + 1 end repeated = ('ab'):rep(2)";
		io::ByteArrayInputStream script(code.data(), int(code.size()));
		state.compile(&script, int(code.size()), "script.lua", nullptr);
		report << "script: " << state.globals().getNumber("count") << " " << state.globals().getString("repeated").c_str()
			   << "\n";
		const std::string saved = "marbles = 3 stones = { 'grey', 'green' }";
		io::ByteArrayInputStream text(saved.data(), int(saved.size()));
		lua::LuaTable written(&state);
		written.read(&text);
		saves.write(&written, "save.lua");
		const lua::LuaTable read = saves.read(&state, "save.lua").table;
		report << "save: " << read.getNumber("marbles") << " " << read.getTable("stones").getString(2).c_str() << "\n";
		return 0;
	});
	EXPECT_EQ(0, end.signal) << "a save held the reading";
	EXPECT_EQ(0, end.status);

	std::ostringstream expected;
	for (const auto& save : s_hostileSaves)
		expected << save.what << ": 0\n" << save.what << ": 0\n" << save.what << " left: stack 0\n";
	expected << "script: 10000 abab\nsave: 3 green\n";
	std::ifstream in(reportPath);
	std::stringstream report;
	report << in.rdbuf();
	EXPECT_EQ(expected.str(), report.str());
}
