/*
 * Loads and saves the scripts' Lua files. Shipped files are opened with the data key by
 * runShippedFile, which hands the stream to a callback that compiles it or reads it into the game
 * table, a named table, the block table or a new object. Saves go to a file in the data folder or,
 * through SaveFile, to the application's data. The loaders of shipped files catch a
 * lang::Exception and show it, while saveLuaFile lets it pass to its caller.
 */
#include <script/GameLua.h>
#include <online/analytics/GameFlurry.h>
#include <files/SaveFile.h>
#include <files/SaveFileNames.h>
#include <files/ShippedFile.h>
#include <framework/App.h>
#include <io/FileInputStream.h>
#include <io/FileOutputStream.h>
#include <lua/LuaTableWalk.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace
{

/**
 * Shows why the script file could not be loaded, naming it: the loader's message, with the
 * file's path in front where the message lacks the name (a broken archive or a script error
 * names only the archive entry or the text's chunk; open failures name the file already).
 */
void showLoadFailure(const lang::String& file, const lang::String& path, const lang::Exception& error)
{
	const lang::String message = error.getMessage().format();
	if (message.indexOf(file) >= 0)
		error.showExceptionDialog();
	else
		lang::Exception(lang::Format("{0}: {1}", path, message)).showExceptionDialog();
}

} // namespace

template <class Run>
void GameLua::runShippedFile(const lang::String& path, Run run)
{
	// The text owns the entry stream, which ends with this function, so a callback must not keep
	// the pointer.
	ShippedText text = openShippedText(path, m_keys.dataKey);
	run(text.entry.get(), text.fileName);
}

void GameLua::loadLuaFile(const lang::String& file, const lang::String& table, bool intoBlockTable, bool mergeBlocks)
{
	const lang::String path = m_app->path(file);
	try
	{
		runShippedFile(path, [&](io::InputStream* entry, const lang::String&) {
			// With an empty table name the file is read into the game table itself, and both block
			// flags are ignored.
			if (table.length() == 0)
			{
				read(entry);
				return;
			}
			// Reading into a new table first means that a file failing halfway leaves the table
			// already stored under this name untouched.
			lua::LuaTable loaded(state());
			loaded.read(entry);
			if (!intoBlockTable)
				setTable(table, loaded);
			else if (!mergeBlocks)
				blockTable().setTable(table, loaded);
			else
				addToBlocksTable(loaded);
		});
	}
	catch (const lang::Exception& e)
	{
		lang::Debug::printf("Unable to load lua file %s\n", file.c_str());
		showLoadFailure(file, path, e);
	}
}

// Uses the path as given, where loadLuaFile first resolves its file name through the application.
void GameLua::compile(const lang::String& path)
{
	try
	{
		runShippedFile(path, [&](io::InputStream* entry, const lang::String& name) {
			state()->compile(entry, entry->available(), name, this);
		});
		// Being inside the try, an exception from updateValues counts as a failed load too, and
		// m_gameLogicLoaded is then not set.
		call("updateValues");
		m_gameLogicLoaded = true;
	}
	catch (const lang::Exception& e)
	{
		m_gameLogicError = e.getMessage().format();
		e.showExceptionDialog();
		GameFlurry::logEvent("Loading gamelogic failed", "Reason", m_gameLogicError);
	}
}

int GameLua::loadLuaFileToObject(lua::LuaState* lua)
{
	const lang::String file = lua->toString(1);
	lua::LuaTable target = lua->toTable(2);
	const lang::String key = lua->toString(3);
	const lang::String path = m_app->path(file);
	try
	{
		runShippedFile(path, [&](io::InputStream* entry, const lang::String&) {
			lua::LuaObject object(state());
			// The script object outlives this native one: keep no address of it in the table.
			object.setTable(0, lua::LuaTable());
			object.setTable("gamelua", *this);
			object.read(entry);
			// Reached only when the read succeeded, so a failed load leaves the target's entry as
			// it was.
			target.setTable(key, object);
		});
	}
	catch (const lang::Exception& e)
	{
		lang::Debug::printf("Unable to load lua file %s\n", file.c_str());
		showLoadFailure(file, path, e);
	}
	return 0;
}

lua::LuaTable GameLua::loadPersistentFile(const lang::String& name)
{
	// A failed read is reported in the result: it is logged with its reason, and the caller gets
	// the result's table either way.
	SaveFile::Reading reading = SaveFile(m_keys).read(state(), name);
	if (reading.failed)
	{
		AnalyticsClient::Parameters parameters;
		parameters["Filename"] = name;
		parameters["Reason"] = reading.reason;
		GameFlurry::logEvent("Load failed", parameters);
	}
	return reading.table;
}

void GameLua::saveLuaFile(lang::String file, lang::String table, bool toAppData)
{
	if (!toAppData)
	{
		const lang::String folder = m_app->path("");
		const lang::String below = SaveFileNames::requireInside(folder, m_app->path(file), file, "data folder");
		// Written without following a link below the data folder, and never into a pipe.
		io::FileOutputStream out(folder, below);
		// If no such table exists, the stream has still been opened but nothing is written to it.
		if (isTable(table))
			getTable(table).write(&out, 0, false);
		return;
	}

	SaveFileNames::requireInsideAppData(file, file);
	const bool hasTable = isTable(table);
	const lua::LuaTable saved = hasTable ? getTable(table) : lua::LuaTable();
	// A null pointer stands for a missing table. The named local keeps the other pointer valid
	// during the write.
	SaveFile(m_keys).write(hasTable ? &saved : nullptr, file);
}

bool GameLua::checkForLuaFile(lang::String file)
{
	try
	{
		// Opening the file is the test: a failure arrives as an exception, and the stream closes
		// on return.
		io::FileInputStream in(m_app->path(file));
		return true;
	}
	catch (const lang::Exception&)
	{
		return false;
	}
}

void GameLua::createDirectory(lang::String) {}

bool GameLua::checkDirectory(lang::String) { return false; }

void GameLua::addToBlocksTable(const lua::LuaTable& groups)
{
	// The block table must already hold "blocks"; loadLevel puts it there before loading the data
	// files.
	lua::LuaTable blocks = blockTable().getTable("blocks");
	lua::walkTable(groups, [&](const lua::LuaTableEntry& groupEntry) {
		if (groupEntry.keyType() != lua::LuaState::STRING || groupEntry.valueType() != lua::LuaState::TABLE)
			return;
		const lang::String group = groupEntry.keyString();
		lua::walkTable(groupEntry.valueTable(), [&](const lua::LuaTableEntry& entry) {
			if (entry.keyType() != lua::LuaState::NUMBER || entry.valueType() != lua::LuaState::TABLE)
				return;
			// The definition's own name becomes its key. For example, entry 3 of group "wood" with
			// definition "beam" is stored as blocks["beam"] with index 3 and group "wood". If two
			// entries share a definition name, the one walked later replaces the other.
			lua::LuaTable definition = entry.valueTable();
			definition.setNumber("index", entry.keyNumber());
			definition.setString("group", group);
			blocks.setTable(definition.getString("definition"), definition);
		});
	});
}
