/*
 * Loads a level in a fixed order and saves one. Loading rebuilds the block table from the data
 * files, clears the old level's objects, particles and trajectories, and then reads the level file
 * into "loadedObjects". The world must be unlocked.
 */
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <levels/LevelLoader.h>
#include <levels/LevelWriter.h>
#include <framework/App.h>
#include <lang/Debug.h>
#include <lang/Exception.h>

void GameLua::loadLevel(lang::String name)
{
	m_gameWorld->requireUnlocked("loadLevel");
	// Contacts are ignored while the level changes; an exception from any step, listed or
	// not, must not leave the damage model switched off.
	GameWorld::LevelLoading loading(*m_gameWorld);
	m_gameWorld->resetStepAccumulator();
	m_gameWorld->rollingSounds().forgetClips();

	lua::LuaTable blocks(state());
	blocks.setTable("Ground", LevelLoader::groundBlock(state()));
	setTable("blockTable", m_gameWorld->blockTable());
	// Must precede the loop below: files with mergeBlocks add their definitions to this table,
	// which starts with "Ground" alone.
	m_gameWorld->blockTable().setTable("blocks", blocks);

	m_gameWorld->bindDeadBlocks();

	for (int i = 0; i < LevelLoader::dataFileCount(); ++i)
	{
		const LevelDataFile& file = LevelLoader::dataFiles()[i];
		lang::Debug::printf("%s", file.progress);
		loadLuaFile(getString("scriptPath") + file.name, file.table, file.intoBlockTable, file.mergeBlocks);
	}

	lang::Debug::printf("Removing physics objects...\n");
	m_gameWorld->clearLevelObjects();
	m_particleManager->clearAll();
	clearTrajectories();
	// Set by the scripts through setGameParameters.
	if (m_deterministicPhysics)
		m_gameWorld->recreate();

	lang::Debug::printf("Loading level from file...\n");
	// By now the old level is cleared. A failed read is only printed, and "loadedObjects" keeps
	// its earlier value.
	try
	{
		setTable("loadedObjects", LevelLoader::readLevel(state(), m_app->path(name + ".lua"), m_keys.dataKey));
	}
	catch (const lang::Exception&)
	{
		lang::Debug::printf("Unable to load level.\n");
	}
}

lua::LuaTable& GameLua::blockTable() { return m_gameWorld->blockTable(); }

bool GameLua::isLevelLoading() const { return m_gameWorld->isLevelLoading(); }

void GameLua::saveLevel(lang::String name)
{
	LevelWriter::write(LevelWriter::levelOf(m_gameWorld->objectsTable()), name + ".lua");
}
