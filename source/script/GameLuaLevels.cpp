#include <script/GameLua.h>
#include <levels/LevelLoader.h>
#include <levels/LevelWriter.h>
#include <framework/App.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/HashtableIterator.h>

namespace
{

/** Holds a flag set for as long as it lives, so that no way out of a call leaves it set. */
class FlagScope
{
public:
	explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
	~FlagScope() { m_flag = false; }

private:
	bool& m_flag;

	FlagScope(const FlagScope&) = delete;
	FlagScope& operator=(const FlagScope&) = delete;
};

} // namespace

void GameLua::loadLevel(lang::String name)
{
	requireUnlockedWorld("loadLevel");
	// Contacts are ignored while the level changes; an exception from any step, listed or
	// not, must not leave the damage model switched off.
	FlagScope loading(m_levelLoading);
	m_stepAccumulator = 0;
	for (int& id : m_rollingClips)
		id = -1;

	lua::LuaTable blocks(state());
	blocks.setTable("Ground", LevelLoader::groundBlock(state()));
	setTable("blockTable", m_blockTable);
	m_blockTable.setTable("blocks", blocks);

	m_deadBlocks = getTable("deadBlocks");

	for (int i = 0; i < LevelLoader::dataFileCount(); ++i)
	{
		const LevelDataFile& file = LevelLoader::dataFiles()[i];
		lang::Debug::printf("%s", file.progress);
		loadLuaFile(getString("scriptPath") + file.name, file.table, file.intoBlockTable, file.mergeBlocks);
	}

	lang::Debug::printf("Removing physics objects...\n");
	clearLevelObjects();
	m_particleManager->clearAll();
	clearTrajectories();
	if (m_deterministicPhysics)
	{
		delete m_world;
		m_world = nullptr;
		createWorld();
	}

	lang::Debug::printf("Loading level from file...\n");
	try
	{
		setTable("loadedObjects", LevelLoader::readLevel(state(), m_app->path(name + ".lua"), m_keys.dataKey));
	}
	catch (const lang::Exception&)
	{
		lang::Debug::printf("Unable to load level.\n");
	}
}

void GameLua::clearLevelObjects()
{
	// Destroying a body destroys the Box2D joints attached to it.
	for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
	{
		if (it.value()->body != nullptr)
			m_world->DestroyBody(it.value()->body);
	}
	m_joints.resize(0);
	m_timerJoints.resize(0);
	destroyObjects();
}

void GameLua::saveLevel(lang::String name) { LevelWriter::write(LevelWriter::levelOf(m_objectsTable), name + ".lua"); }
