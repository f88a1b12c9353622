// What docs/scripting.md states about the script functions the engine calls and about a few
// answers of the program, played against the program: the callbacks' arguments, the hit flag of
// blockCollision, the argument errors it gives as examples, and playAudio without a sound device.
#include "ReferenceText.h"
#include "source/GameTestSupport.h"
#include <game/LuaResources.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>
#include <cstdlib>
#include <map>
#include <sys/wait.h>

namespace
{

const float s_step = GameWorld::FIXED_STEP;

/** The documented parameter types ("string", "number", "boolean") of each function the engine calls. */
std::map<std::string, std::vector<std::string>> documentedCallbacks()
{
	std::map<std::string, std::vector<std::string>> callbacks;
	const std::regex row("^\\| `([A-Za-z_][A-Za-z0-9_]*)\\(([^)]*)\\)`");
	const std::regex parameter("^\\s*[A-Za-z_][A-Za-z0-9_]* ([snb])\\s*$");
	const std::map<std::string, std::string> types = {{"s", "string"}, {"n", "number"}, {"b", "boolean"}};
	for (const std::string& line : reference::sectionLines("Functions the engine calls"))
	{
		std::smatch m;
		if (!std::regex_search(line, m, row))
			continue;
		std::vector<std::string>& parameters = callbacks[m[1].str()];
		std::stringstream list(m[2].str());
		for (std::string item; std::getline(list, item, ',');)
		{
			std::smatch p;
			EXPECT_TRUE(std::regex_match(item, p, parameter))
				<< m[1] << ": \"" << item << "\" is not \"<name> <type>\"";
			parameters.push_back(types.at(p.size() > 1 ? p[1].str() : "s"));
		}
	}
	return callbacks;
}

/** Whether the reference holds the text, with line breaks and the table's bars read as spaces. */
bool referenceSays(const std::string& statement)
{
	std::string text = reference::text();
	for (char& c : text)
		if (c == '\n')
			c = ' ';
	return text.find(statement) != std::string::npos;
}

/** A game object whose callbacks write their calls into "log", one line "<name> <type of each argument>". */
class ReferenceGameTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		start();
	}

	void start()
	{
		makeGameWithLevelTables();
		run("blockTable.damageFactors = {marble = {damageMultiplier = {}, velocityMultiplier = {}}}\n"
			"log = ''\n"
			"local function logger(name)\n"
			"  return function(...)\n"
			"    local line = name\n"
			"    for i = 1, _G.select('#', ...) do line = line .. ' ' .. _G.type((_G.select(i, ...))) end\n"
			"    log = log .. line .. '\\n'\n"
			"  end\n"
			"end\n"
			"for _, name in _G.ipairs({'update', 'removeBlocks', 'blockCollision', 'flyerCollision',\n"
			"    'selectObjectAnimation', 'setAnimationByName'}) do\n"
			"  this[name] = logger(name)\n"
			"end\n"
			"setPhysicsEnabled(true)");
	}

	std::string log() { return game->getString("log").c_str(); }

	/** The value of a Lua expression in the game table, as text. */
	std::string value(const std::string& expression)
	{
		run("answer = " + expression);
		return game->getString("answer").c_str();
	}
};

} // namespace

TEST(ScriptingReferenceStatements, NativeCodeCallsEachCallbackWithItsDocumentedArgumentCount)
{
	const auto callbacks = documentedCallbacks();
	ASSERT_GT(callbacks.size(), 15u);
	for (const reference::CallSite& site : reference::nativeCallSites())
	{
		for (const std::string& name : site.names)
		{
			const auto documented = callbacks.find(name);
			ASSERT_NE(callbacks.end(), documented) << name << " (" << site.file << ")";
			EXPECT_EQ(documented->second.size(), size_t(site.arguments)) << name << " (" << site.file << ")";
		}
	}
}

TEST_F(ReferenceGameTest, CallbacksGetArgumentsOfTheDocumentedTypes)
{
	// Two boxes that meet, a flyer that hits a third, an animated object: every callback of the
	// physics steps and the frame is called.
	run("createBox('plank', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('stone', '', 1, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setVelocity('plank', 50, 0)\n"
		"createCircle('marble', '', 10, 0, 0.5, 1, 0, 0, true, true, 0)\n"
		"objects.world.marble.damageFactors = 'marble'\n"
		"createBox('crate', '', 11, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setVelocity('marble', 50, 0)\n"
		"setObjectParameter('stone', 13, 1)");
	game->update(s_step);

	const auto callbacks = documentedCallbacks();
	std::set<std::string> called;
	std::istringstream lines(log());
	for (std::string line; std::getline(lines, line);)
	{
		std::istringstream words(line);
		std::string name, type;
		words >> name;
		std::vector<std::string> types;
		while (words >> type)
			types.push_back(type);
		ASSERT_TRUE(callbacks.count(name)) << name;
		EXPECT_EQ(callbacks.at(name), types) << line;
		called.insert(name);
	}
	for (const char* name : {"update", "removeBlocks", "blockCollision", "flyerCollision", "selectObjectAnimation"})
		EXPECT_TRUE(called.count(name)) << name << " was not called:\n" << log();
}

TEST_F(ReferenceGameTest, BlockCollisionsHitFlagIsFalseOnlyWhenDefencesAbsorbTheHitOnBoth)
{
	ASSERT_TRUE(
		referenceSays("hit is false only when a `defence` absorbed the hit on both objects; it is true in every "
					  "other contact, also at impact 0 and between objects without a `strength`"));
	const struct
	{
		const char* what;
		int velocity;
		const char* setup;
		const char* hit;
	} cases[] = {
		{"impact 0, no strength", 0, "", "true"},
		{"no strength", 50, "", "true"},
		{"both defences absorb it", 10,
			"for _, n in _G.ipairs({'plank', 'stone'}) do objects.world[n].strength = 9 objects.world[n].defence = 5 "
			"end",
			"false"},
		{"one defence absorbs it, the other has no strength", 10,
			"objects.world.plank.strength = 9 objects.world.plank.defence = 5", "true"},
		{"one defence absorbs it, the other takes damage", 10,
			"objects.world.plank.strength = 9 objects.world.plank.defence = 5 objects.world.stone.strength = 9",
			"true"},
	};
	for (const auto& c : cases)
	{
		start();
		run("hits = '' function blockCollision(a, b, impact, hit) hits = hits .. _G.tostring(hit) end\n"
			"createBox('plank', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createBox('stone', '', 1, 0, 1, 1, 1, 0, 0, true, false, 0)\n" +
			std::string(c.setup) + "\nsetVelocity('plank', " + std::to_string(c.velocity) + ", 0)");
		game->update(s_step);
		EXPECT_EQ(c.hit, std::string(game->getString("hits").c_str())) << c.what;
	}
}

TEST_F(ReferenceGameTest, ANewDeadBlocksTableTakesNoBrokenObjectsUntilTheNextLevel)
{
	ASSERT_TRUE(referenceSays("a new table assigned to `deadBlocks` receives no broken objects until the next "
							  "`loadLevel`"));
	const std::string pair = "createBox('plank', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
							 "createBox('stone', '', 1, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
							 "objects.world.stone.strength = 1 setVelocity('plank', 50, 0)\n";
	run("kept = deadBlocks\n" + pair);
	game->update(s_step);
	EXPECT_EQ("1", value("kept.stone.strength < 0 and 1 or 0"));
	run("removeObject('plank') removeObject('stone') kept.stone = nil deadBlocks = {}\n" + pair);
	game->update(s_step);
	EXPECT_EQ("nil", value("_G.tostring(_G.next(deadBlocks))"));
	EXPECT_EQ("1", value("kept.stone and 1 or 0")) << "the table the engine kept takes the broken object";
}

TEST_F(ReferenceGameTest, TheCursorHoldsNoPositionBeforeTheFirstTouch)
{
	ASSERT_TRUE(referenceSays("nil until the mouse first moves or the first touch"));
	EXPECT_EQ(
		"table nil nil", value("_G.type(cursor) .. ' ' .. _G.tostring(cursor.x) .. ' ' .. _G.tostring(cursor.y)"));
}

TEST_F(ReferenceGameTest, TheArgumentErrorsOfTheExamplesAreTheProgramsOwn)
{
	// Lines "- `<script>` fails with `<message>`" of the reference: the message is the start of the error.
	const std::regex example("^- `(.+)` fails with `(.+)`$");
	int examples = 0;
	bool invalid = false, nil = false;
	for (const std::string& line : reference::sectionLines("How native functions take arguments"))
	{
		std::smatch m;
		if (!std::regex_match(line, m, example))
			continue;
		++examples;
		const std::string error = errorOf(m[1].str());
		EXPECT_EQ(0u, error.find(m[2].str())) << m[1] << " gives: " << error;
		invalid = invalid || m[2].str().find("found INVALID") != std::string::npos;
		nil = nil || m[2].str().find("found NIL") != std::string::npos;
	}
	EXPECT_GE(examples, 3);
	EXPECT_TRUE(invalid && nil) << "the examples show a missing and a nil argument";
}

// A sound device that cannot be opened: OpenAL reads its driver setting once per process, so the
// game's resources run in a child process of this test program with a driver that does not exist.
TEST(ScriptingReferenceChild, DISABLED_PlayAudioWithoutADevice)
{
	const char* answers = std::getenv("REFERENCE_TEST_ANSWERS");
	ASSERT_NE(nullptr, answers);
	fixture::ScratchFolder scratch("reference");
	// Half a second of silence: 44100 Hz, mono, 16 bits.
	const uint32_t samples = 22050, bytes = samples * 2;
	std::string wav = "RIFF....WAVEfmt ";
	auto put32 = [&wav](uint32_t v) {
		for (int i = 0; i < 4; ++i)
			wav += char((v >> (8 * i)) & 0xff);
	};
	auto put16 = [&wav](uint16_t v) {
		wav += char(v & 0xff);
		wav += char(v >> 8);
	};
	put32(16); // the format: PCM, one channel, the rate, bytes a second, bytes a frame, bits
	put16(1);
	put16(1);
	put32(44100);
	put32(88200);
	put16(2);
	put16(16);
	wav += "data";
	put32(bytes);
	wav.append(bytes, '\0');
	const uint32_t riff = uint32_t(wav.size() - 8);
	for (int i = 0; i < 4; ++i)
		wav[4 + i] = char((riff >> (8 * i)) & 0xff);
	scratch.write("knock.wav", wav);

	lua::LuaState state;
	lang::Ptr<game::LuaResources> res = new game::LuaResources(&state, nullptr);
	state.globals().setTable("res", *res);
	// The folder reaches the script as a value, so that no character of its path needs quoting.
	state.globals().setString("folder", scratch.path().c_str());
	const std::string script =
		"res.setPath(folder)\n"
		"res.createAudioOutput(2, 16, 44100)\n"
		"res.createAudio('knock.wav', 'knock', false)\n"
		"local before = res.playAudio('knock')\n"
		"res.startAudioOutput()\n"
		"local id = res.playAudio('knock')\n"
		"local playing = res.isAudioPlaying(id)\n"
		"res.stopAudioOutput()\n"
		"answers = 'before start ' .. before .. ', running ' .. _G.tostring(id >= 0) .. ' ' .. _G.tostring(playing) "
		"..\n"
		"  ', after stop ' .. res.playAudio('knock')\n";
	io::ByteArrayInputStream in(script.data(), int(script.size()));
	state.globals().read(&in);
	std::ofstream(answers) << state.globals().getString("answers").c_str();
}

TEST(ScriptingReferenceStatements, PlayAudioWithoutADeviceAnswersInstanceIds)
{
	ASSERT_TRUE(referenceSays("Without a sound device (the program writes `Sound is off: no audio device could be "
							  "opened.` once) the output runs silent: `playAudio` answers instance ids and "
							  "`isAudioPlaying` is true for a sound's length, as with a device"));
	ASSERT_TRUE(referenceSays("or −1 (no such sound, the output not started or stopped,"));
	fixture::ScratchFolder scratch("reference");
	const std::string answers = scratch.path("answers.txt"), errors = scratch.path("stderr.txt");
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const std::string command =
		"env -u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=no-such-driver REFERENCE_TEST_ANSWERS=" + fixture::shellQuoted(answers) +
		" " + fixture::shellQuoted(self) + " --gtest_also_run_disabled_tests " +
		"--gtest_filter=ScriptingReferenceChild.DISABLED_PlayAudioWithoutADevice >/dev/null 2>" +
		fixture::shellQuoted(errors);
	const int status = std::system(command.c_str());
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << reference::contentsOf(errors);
	EXPECT_EQ("Sound is off: no audio device could be opened.\n", reference::contentsOf(errors));
	EXPECT_EQ("before start -1, running true true, after stop -1", reference::contentsOf(answers));
}
