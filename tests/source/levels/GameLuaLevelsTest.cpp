/*
 * Runs the game's level loading and saving through its own script calls and checks the result from
 * both sides: the script tables and the physics world. The fixture writes enciphered archives of
 * small data files and one level into the data folder, makes a game and defines the scripts that
 * turn a level table into bodies and joints. Loading fills "blockTable" and "loadedObjects" but
 * makes no object, so a test runs loadLevel and then buildLevel before it looks at bodies. Saving
 * goes the other way, from "objects" to a plain text file in the application-data folder, which
 * has to be packed before it can be loaded.
 */
#include "GameTestSupport.h"
#include <world/GameWorld.h>
#include <functional>
#include <map>

namespace
{

/** The script data files of a level, with one block replaced by a later file and one broken file. */
const std::pair<const char*, const char*> s_dataFiles[] = {
	{"materials", "wood = { density = 2 }"},
	{"damagefactors", "plank = { damageMultiplier = {} }"},
	{"creatures", "small = { { definition = 'grumbler', type = 'circle', radius = 0.5 } }"},
	{"levelgoals", ""},
	{"scoreobjects", ""},
	{"flyers", ""},
	{"blocks_hazard", ""},
	{"blocks_wood",
		"planks = { { definition = 'plank', type = 'box', width = 1, height = 0.5 },\n"
		"  { definition = 'beam', type = 'box', width = 9, height = 9 }, 'not a block' }\n"
		"notAGroup = 5"},
	{"blocks_stone", "beams = { { definition = 'beam', type = 'box', width = 3, height = 0.25 } }"},
	{"blocks_glass", ""},
	{"blocks_misc", ""},
	{"blocks_static", ""},
	{"blocks_staticfragile", ""},
	{"blocks_decorations", ""},
	{"themes", "night = { skyColor = { r = 1, g = 2, b = 3 }, groundColor = {}, bgLayers = {}, fgLayers = {} }"},
	{"groups", "error('broken groups')"},
	{"particles", "dust = { count = 3 }"},
};

/** A level in the shipped form: three objects, a rope with world anchors and a hinge. */
const char* const s_level =
	"filename = 'one.lua'\n"
	"theme = 'night'\n"
	"physicsToWorld = 20\n"
	"world = {\n"
	"  plankA = { name = 'plankA', definition = 'plank', x = 1, y = 2, angle = 0 },\n"
	"  plankB = { name = 'plankB', definition = 'plank', x = 4, y = 2, angle = 0.5, startNumber = 2 },\n"
	"  grumbler = { name = 'grumbler', definition = 'grumbler', x = 2.5, y = 0, angle = 0, respawn = true },\n"
	"}\n"
	"joints = {\n"
	"  rope = { type = 1, name = 'rope', end1 = 'plankA', end2 = 'grumbler', coordType = 1,\n"
	"    x1 = 1.5, y1 = 2, x2 = 2.5, y2 = 0.5 },\n"
	"  pin = { type = 3, name = 'pin', end1 = 'plankA', end2 = 'plankB', x1 = 1, y1 = 0 },\n"
	"}\n";

/**
 * What the game's scripts do with a loaded level: make each object from its block description,
 * then the joints. describe() gives a table's content as sorted text, to compare tables.
 */
const char* const s_levelScripts =
	"function buildLevel()\n"
	"  for name, r in _G.pairs(loadedObjects.world) do\n"
	"    local d = blockTable.blocks[r.definition]\n"
	"    if d.type == 'circle' then\n"
	"      createCircle(name, '', r.x, r.y, d.radius, 1, 0.5, 0, true, false, 1)\n"
	"    else\n"
	"      createBox(name, '', r.x, r.y, d.width, d.height, 1, 0.5, 0, true, false, 1)\n"
	"    end\n"
	"    setRotation(name, r.angle)\n"
	"    local t = objects.world[name]\n"
	"    t.definition, t.startNumber, t.respawn = r.definition, r.startNumber, r.respawn\n"
	"  end\n"
	"  createJoints(loadedObjects.joints)\n"
	"end\n"
	"function describe(t)\n"
	"  local parts = {}\n"
	"  for k, v in _G.pairs(t) do\n"
	"    if _G.type(v) == 'table' then v = '{' .. describe(v) .. '}' else v = _G.tostring(v) end\n"
	"    parts[#parts + 1] = _G.tostring(k) .. '=' .. v\n"
	"  end\n"
	"  _G.table.sort(parts)\n"
	"  return _G.table.concat(parts, ',')\n"
	"end\n";

/** The empty 7z archive: a signature header that announces no entries. */
const std::string s_empty7z("7z\xbc\xaf\x27\x1c\x00\x04\x8d\x9b\xd5\x0f\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
							"\x00\x00\x00\x00\x00\x00\x00\x00",
	32);

/** A game object with the script data files shipped and the scripts' level tables made. */
class LevelTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		::mkdir((dataDir + "/scripts").c_str(), 0700);
		::mkdir((dataDir + "/levels").c_str(), 0700);
		for (const auto& file : s_dataFiles)
			shipOnce(std::string("/scripts/") + file.first + ".lua", file.second);
		shipOnce("/levels/one.lua", s_level);
		makeGame();
		// loadLevel needs "deadBlocks" to be a table and fails with a script error otherwise;
		// buildLevel looks up its new objects in objects.world.
		run(std::string("scriptPath = '/scripts' deadBlocks = {} objects.world = {} objects.joints = {}\n") +
			s_levelScripts);
	}

	// Goes through ship() rather than the cache of shipOnce(), as a saved level's text is used by
	// a single test.
	void shipLevel(const std::string& name, const std::string& text) { ship("/levels/" + name + ".lua", text); }

	/** Ships like ship(), packing each distinct text once per test program. */
	void shipOnce(const std::string& name, const std::string& text)
	{
		// Keyed by the plain text and not by the file name, so the many empty data files share one
		// archive, and later tests in the same process find it ready.
		static std::map<std::string, std::string> s_archives;
		// operator[] adds an empty string for a text not seen before; the empty value is the sign
		// that it still has to be packed.
		std::string& archive = s_archives[text];
		if (archive.empty())
			archive = archiveOf(text);
		// The cache holds the archive before enciphering, so the current data key is applied on
		// every call.
		gametest::writeFile(dataDir + name, gametest::enciphered(CipherKeys::current().dataKey, archive));
	}

	/** The script value of an expression, as text. */
	std::string value(const std::string& expression)
	{
		// The text passes through the global "result", which each call overwrites. tostring uses
		// its first argument alone, so an expression with several results, such as gsub with its
		// count, still gives just the text.
		run("result = _G.tostring(" + expression + ")");
		return game->getString("result").c_str();
	}

	/** Every body's pose and every joint's anchors, by name. */
	std::map<std::string, std::vector<float>> poses()
	{
		// Bodies and joints share one map, so a joint named like a body would replace its entry;
		// the names in these levels are distinct.
		std::map<std::string, std::vector<float>> result;
		for (lang::HashtableIterator<lang::String, GameLua::RenderObjectData*> it(game->objects()); it.valid();
			 it.next())
		{
			const b2Body* body = it.value()->body;
			result[it.key().c_str()] = {body->GetPosition().x, body->GetPosition().y, body->GetAngle()};
		}
		for (int i = 0; i < game->joints().size(); ++i)
		{
			const b2Joint* joint = game->joints()[i].joint;
			// Five numbers: the joint type, then x and y of anchor A, then x and y of anchor B,
			// all in world coordinates. A body has three: x, y and angle.
			result[game->joints()[i].name.c_str()] = {float(joint->GetType()), joint->GetAnchorA().x,
				joint->GetAnchorA().y, joint->GetAnchorB().x, joint->GetAnchorB().y};
		}
		return result;
	}
};

} // namespace

TEST_F(LevelTest, AShippedLevelFillsTheLevelTablesAndItsObjectsAndJointsCanBeMade)
{
	run("loadLevel('levels/one')");
	// The load is complete when the script call returns, so the tables can be read at once without
	// waiting or updating the game.
	EXPECT_FALSE(game->isLevelLoading());

	// The block table: "Ground", the block files merged in order, the other data files as tables.
	EXPECT_EQ("box immovable", value("blockTable.blocks.Ground.type .. ' ' .. blockTable.blocks.Ground.material"));
	EXPECT_EQ("small 1 0.5",
		value("blockTable.blocks.grumbler.group .. ' ' .. blockTable.blocks.grumbler.index .. ' ' .. "
			  "blockTable.blocks.grumbler.radius"));
	EXPECT_EQ("planks 1", value("blockTable.blocks.plank.group .. ' ' .. blockTable.blocks.plank.index"));
	// "beam" is defined twice: 9 wide in the wood file, then 3 wide in the stone file. The later
	// file wins with its group as well as its sizes.
	EXPECT_EQ("beams 3", value("blockTable.blocks.beam.group .. ' ' .. blockTable.blocks.beam.width"));
	// The pattern cuts out each description and leaves the bare names. This shows that 'not a
	// block' and "notAGroup" in the wood file added no entry and raised no error.
	EXPECT_EQ("Ground=,beam=,grumbler=,plank=", value("describe(blockTable.blocks):gsub('{[^}]*}', '')"));
	EXPECT_EQ("2", value("blockTable.materials.wood.density"));
	EXPECT_EQ("table", value("_G.type(blockTable.damageFactors.plank.damageMultiplier)"));
	EXPECT_EQ("3", value("blockTable.themes.night.skyColor.b"));
	EXPECT_EQ("nil", value("blockTable.groups")); // its script raised: nothing stored
	// The error in the groups script does not stop the load: the particles and the level itself
	// still arrive.
	EXPECT_EQ("3", value("particleTable.dust.count"));
	EXPECT_EQ("one.lua night", value("loadedObjects.filename .. ' ' .. loadedObjects.theme"));

	// Loading makes nothing; the scripts make the level from "loadedObjects".
	EXPECT_EQ(0, game->objects().size());
	run("buildLevel()");
	ASSERT_EQ(3, game->objects().size());
	EXPECT_FLOAT_EQ(4.f, game->getObject("plankB")->body->GetPosition().x);
	EXPECT_FLOAT_EQ(0.5f, game->getObject("plankB")->body->GetAngle());
	ASSERT_EQ(2, game->joints().size());
	const std::map<std::string, std::vector<float>> made = poses();
	// The rope's world anchors come from its description.
	const std::vector<float> rope = {float(e_distanceJoint), 1.5f, 2.f, 2.5f, 0.5f};
	// The rope has coordType 1 and its points come back unchanged as anchors, here compared
	// exactly.
	EXPECT_EQ(rope, made.at("rope"));
	// Index 1 is the x of anchor A. The pin has no coordType, so its x1 counts from plankA: the
	// plank is at x = 1 without rotation, and 1 + 1 = 2.
	EXPECT_FLOAT_EQ(2.f, made.at("pin")[1]);
}

TEST_F(LevelTest, LoadingAgainEmptiesOrRenewsTheWorldAndGivesNewTablesOfTheSameContent)
{
	// The globals keep the first tables alive, so the later rawequal compares them with tables
	// that exist at the same time; the text is kept to compare content.
	run("loadLevel('levels/one') buildLevel()\n"
		"firstBlocks, firstLevel = blockTable.blocks, loadedObjects\n"
		"firstText = describe(blockTable) .. describe(loadedObjects)");
	// The world stays, emptied: a change made to it survives the load.
	b2World* world = game->world();
	// The gravity serves as a mark: 5 differs from the 20 of a new world, so finding it after the
	// load proves more than an equal pointer, which a new world at the same address could also
	// give.
	world->SetGravity(b2Vec2(0, 5));
	run("loadLevel('levels/one')");
	EXPECT_EQ(0, game->objects().size());
	EXPECT_EQ(0, game->joints().size());
	EXPECT_EQ(0, world->GetBodyCount());
	EXPECT_EQ(0, world->GetJointCount());
	EXPECT_EQ(world, game->world());
	EXPECT_EQ(5.f, game->world()->GetGravity().y);
	EXPECT_EQ("false false true",
		value("_G.tostring(_G.rawequal(firstBlocks, blockTable.blocks)) .. ' ' .. "
			  "_G.tostring(_G.rawequal(firstLevel, loadedObjects)) .. ' ' .. "
			  "_G.tostring(firstText == describe(blockTable) .. describe(loadedObjects))"));

	// A block file that defines "Ground" replaces the built-in entry.
	ship("/scripts/blocks_decorations.lua", "ground = { { definition = 'Ground', type = 'box', material = 'rock' } }");
	run("loadLevel('levels/one')");
	// The new file is picked up by a second load in the same game, so the data files are read
	// again for each level. The entry also gains a group from the file.
	EXPECT_EQ("rock ground", value("blockTable.blocks.Ground.material .. ' ' .. blockTable.blocks.Ground.group"));

	// With deterministic physics each level runs in a new world made as at construction.
	run("buildLevel() setGameParameters({deterministicPhysics = true}) loadLevel('levels/one')");
	EXPECT_EQ(0, game->world()->GetBodyCount());
	// Back to 20 from the 5 set above, which shows that the world was replaced. The pointer is not
	// compared, since a new world may get the old address.
	EXPECT_EQ(20.f, game->world()->GetGravity().y);
	EXPECT_TRUE(game->world()->GetAllowSleeping());
	EXPECT_FALSE(game->world()->GetAutoClearForces());
	run("buildLevel()");
	EXPECT_EQ(3, game->world()->GetBodyCount());
	EXPECT_EQ(2, game->world()->GetJointCount());
}

TEST_F(LevelTest, ARefusedLevelKeepsThePreviousLevelTableAndAnEmptyWorkingWorld)
{
	struct Case
	{
		const char* what;
		std::string bytes; // empty: no file at all
	};
	const lang::Array<unsigned char>& key = CipherKeys::current().dataKey;
	// The wrongly packed cases carry the right file name, so the name cannot be the reason for
	// their refusal. The script error comes after "filename" is set, so a script that ran halfway
	// must not count as a level.
	const Case cases[] = {
		{"missing file", ""},
		{"names another level", gametest::enciphered(key, archiveOf("filename = 'one.lua' world = {}"))},
		{"names itself with its folder", gametest::enciphered(key, archiveOf("filename = 'levels/bad.lua'"))},
		{"names no file", gametest::enciphered(key, archiveOf("world = {}"))},
		{"names a number", gametest::enciphered(key, archiveOf("filename = 5"))},
		{"plain text as saved", "filename = 'bad.lua'\nworld = {}\n"},
		{"archived, not enciphered", archiveOf("filename = 'bad.lua'")},
		{"archive without entries", gametest::enciphered(key, s_empty7z)},
		{"script error", gametest::enciphered(key, archiveOf("filename = 'bad.lua'\nerror('broken level')"))},
		{"syntax error", gametest::enciphered(key, archiveOf("filename = = 'bad.lua'"))},
	};
	for (const Case& c : cases)
	{
		::unlink((dataDir + "/levels/bad.lua").c_str());
		// The file of the previous case was removed just before, so for the missing file nothing
		// is left to load.
		if (!c.bytes.empty())
			gametest::writeFile(dataDir + "/levels/bad.lua", c.bytes);
		// Loaded and built afresh in each round, so that there are three objects to clear and a
		// known table to keep.
		run("loadLevel('levels/one') buildLevel() previous = loadedObjects");
		ASSERT_EQ(3, game->objects().size()) << c.what;

		// A refused level is no script error: the call returns normally, and the scripts can tell
		// by "loadedObjects" still being the old table.
		EXPECT_EQ("", errorOf("loadLevel('levels/bad')")) << c.what;
		EXPECT_FALSE(game->isLevelLoading()) << c.what;
		EXPECT_EQ("true", value("_G.rawequal(previous, loadedObjects)")) << c.what;
		EXPECT_EQ(0, game->objects().size()) << c.what;
		EXPECT_EQ(0, game->joints().size()) << c.what;
		EXPECT_EQ(0, game->world()->GetBodyCount()) << c.what;

		// The world goes on: the previous level can be made again and stepped.
		run("buildLevel()");
		// buildLevel reads "loadedObjects", which still describes the first level, so the same
		// three bodies appear.
		EXPECT_EQ(3, game->world()->GetBodyCount()) << c.what;
		game->world()->Step(GameWorld::FIXED_STEP, GameWorld::VELOCITY_ITERATIONS, GameWorld::POSITION_ITERATIONS);
	}
}

namespace
{

/** Runs a script from inside the physics step, at the first contact, and keeps its error. */
class ScriptAtContact : public b2ContactListener
{
public:
	// Set means armed. The loop that steps the world also uses it to see whether the contact has
	// happened.
	std::function<void()> script;
	// The starting text tells a contact that never came from a script that ran without error,
	// which leaves an empty string.
	std::string error = "<not run>";

	void BeginContact(b2Contact*) override
	{
		if (!script)
			return;
		error.clear();
		// The exception is kept here and not let through the physics step, which would be left
		// halfway with the world still locked.
		try
		{
			script();
		}
		catch (const lang::Exception& e)
		{
			error = e.getMessage().format().c_str();
		}
		// Disarms the listener, so later contacts in the same step do not run the script again.
		script = nullptr;
	}
};

} // namespace

TEST_F(LevelTest, LoadingIsRefusedInsideAStepAndNoFailureLeavesTheFlagSet)
{
	// Inside a step the world must not change: a script error, the objects stay.
	run("loadLevel('levels/one') buildLevel() createBox('floor', '', 0, 4, 100, 1, 0, 0.5, 0, true, false, 1)");
	ScriptAtContact listener;
	listener.script = [&] { run("loadLevel('levels/one')"); };
	// The world keeps a pointer to the listener, which therefore has to outlive the steps below.
	game->world()->SetContactListener(&listener);
	// Gravity points to positive y, so the objects at y = 0 and 2 fall towards the floor at y = 4.
	// The limit of 60 steps ends the test if nothing ever touches.
	for (int i = 0; i < 60 && listener.script; ++i)
		game->world()->Step(GameWorld::FIXED_STEP, GameWorld::VELOCITY_ITERATIONS, GameWorld::POSITION_ITERATIONS);
	EXPECT_EQ("loadLevel cannot change the physics world during a physics step", listener.error);
	// The three objects of the level and the floor: the refusal came before anything was cleared.
	EXPECT_EQ(4, game->objects().size());
	EXPECT_FALSE(game->isLevelLoading());

	// A "deadBlocks" that is no table fails the load after the flag was set.
	const std::string error = errorOf("deadBlocks = 5 loadLevel('levels/one')");
	EXPECT_NE(std::string::npos, error.find("deadBlocks")) << error;
	EXPECT_FALSE(game->isLevelLoading());
}

TEST_F(LevelTest, ASavedLevelPackedAndLoadedGivesTheSameObjectsPositionsAndJoints)
{
	// saveLevel writes from "objects", so the theme and scale are copied there first. The world
	// text is taken from the loaded description, while the joints text is taken from the records
	// of the joints that were made.
	run("loadLevel('levels/one') buildLevel()\n"
		"objects.theme, objects.physicsToWorld = loadedObjects.theme, loadedObjects.physicsToWorld\n"
		"worldText, jointsText = describe(loadedObjects.world), describe(objects.joints)\n"
		"saveLevel('levels/saved')");
	const std::map<std::string, std::vector<float>> made = poses();

	// The level's author adds its file name, packs and enciphers it.
	const std::string saved = appData("levels/saved.lua");
	ASSERT_NE("<missing>", saved);
	// The saved text has no "filename", and a level that does not name its own file is refused, so
	// the line is put in front.
	shipLevel("saved", "filename = 'saved.lua'\n" + saved);
	run("loadLevel('levels/saved')");
	EXPECT_EQ("saved.lua night 20",
		value("loadedObjects.filename .. ' ' .. loadedObjects.theme .. ' ' .. loadedObjects.physicsToWorld"));
	EXPECT_EQ("true true",
		value("_G.tostring(worldText == describe(loadedObjects.world)) .. ' ' .. "
			  "_G.tostring(jointsText == describe(loadedObjects.joints))"));
	run("buildLevel()");
	// Compared without tolerance: positions, angles and anchors must survive the way through text
	// exactly.
	EXPECT_EQ(made, poses());
}

TEST_F(LevelTest, ASavedLevelHoldsTheLevelKeysOfTheirTypesAndTheWorldRecordsOnly)
{
	// Each record tests a rule. B lacks a name, definition and angle, which are filled in, and its
	// sprite and density are dropped. C has a startNumber and a respawn of the wrong type, which
	// are left out, while its angle given as text is accepted. The third key needs escaping to be
	// read back.
	run("objects.world = {\n"
		"  B = { x = 1, y = 2, sprite = 's', density = 3 },\n"
		"  C = { name = 'C', definition = 'plank', x = 1234.5678, angle = '0.5', startNumber = 'x', respawn = 1 },\n"
		"  ['odd \"name\"\\n'] = { startNumber = 4, respawn = false },\n"
		"  notATable = 5,\n"
		"}\n"
		"objects.theme = 5 objects.physicsToWorld = '12' objects.counts = { blocks = 4 }\n"
		"objects.doNotWaitForMovingObjects = 1 objects.trainCarts = 'no' objects.somethingElse = 1\n"
		"saveLevel('written')");
	lua::LuaTable level(&lua);
	io::ByteArrayInputStream in(appData("written.lua").data(), int(appData("written.lua").size()));
	level.read(&in);
	// Made a global so that describe() can reach it. The text is read directly as a table, since
	// it is neither packed nor named as loadLevel requires.
	game->setTable("level", level);
	EXPECT_EQ("counts={blocks=4},joints={},physicsToWorld=12,theme=5,"
			  "world={B={angle=0,definition=,name=,x=1,y=2},"
			  "C={angle=0.5,definition=plank,name=C,x=1234.57,y=0},"
			  "odd \"name\"\n={angle=0,definition=,name=,respawn=false,startNumber=4,x=0,y=0}}",
		value("describe(level)"));
	// describe() prints 5 and '5' alike, so the types are checked apart: the number given as theme
	// was written as a string, and the text '12' as a number.
	EXPECT_EQ("string number", value("_G.type(level.theme) .. ' ' .. _G.type(level.physicsToWorld)"));

	// Without "world" the level still has one.
	run("objects = {} saveLevel('written')");
	EXPECT_NE(std::string::npos, appData("written.lua").find("world = {"));
}

TEST_F(LevelTest, AFailedSaveIsAScriptErrorAndKeepsTheOldFile)
{
	run("objects.world = { B = { x = 1 } } saveLevel('kept')");
	const std::string old = appData("kept.lua");
	ASSERT_NE("<missing>", old);
	// This plain file takes the name that the folder of 'blocked/level' would need.
	gametest::writeFile(appDataDir + "blocked", "a file, not a folder");

	struct Case
	{
		const char* what;
		const char* script;
		const char* file;
	};
	// The cases run in order on the same "objects" table. Each resets what the one before it
	// broke, so that its own fault is the one that fails the save: the third clears "counts", and
	// the fourth relies on that.
	const Case cases[] = {
		{"a world key that is no name", "objects.world = { [7] = { x = 2 } } saveLevel('kept')", "kept.lua"},
		{"a table the writer cannot write", "objects.world = {} objects.counts = { 1, a = 2 } saveLevel('kept')",
			"kept.lua"},
		{"a folder that cannot be made", "objects.counts = nil saveLevel('blocked/level')", "blocked/level.lua"},
		{"a name out of the folder", "saveLevel('../outside')", "../outside.lua"},
	};
	for (const Case& c : cases)
	{
		EXPECT_NE("", errorOf(c.script)) << c.what;
		// Checked after every case, including those that save under another name, so a failed save
		// must not have emptied or cut short the earlier file.
		EXPECT_EQ(old, appData("kept.lua")) << c.what;
		// For a name other than the kept one, a failed save must leave no file at all, not even a
		// partial one.
		if (std::string(c.file) != "kept.lua")
		{
			EXPECT_EQ("<missing>", appData(c.file)) << c.what;
		}
	}
}
