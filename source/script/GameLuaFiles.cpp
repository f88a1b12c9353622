#include <script/GameLua.h>
#include <online/analytics/GameFlurry.h>
#include <files/SaveFileNames.h>
#include <files/ShippedFile.h>
#include <files/encrypt.h>
#include <framework/App.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/ByteArrayInputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <io/FileInputStream.h>
#include <io/FileOutputStream.h>
#include <lua/LuaException.h>
#include <lua/LuaTableWalk.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace
{

/** Runs the text in bytes with table as its environment. */
void readInto(lua::LuaTable& table, const lang::Array<unsigned char>& bytes)
{
	io::ByteArrayInputStream in(bytes.begin(), bytes.size());
	table.read(&in);
}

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

void logLoadFailed(const lang::String& name, const lua::LuaException& error)
{
	AnalyticsClient::Parameters parameters;
	parameters["Filename"] = name;
	parameters["Reason"] = error.getMessage().format();
	GameFlurry::logEvent("Load failed", parameters);
}

} // namespace

template <class Run>
void GameLua::runShippedFile(const lang::String& path, Run run)
{
	ShippedText text = openShippedText(path, m_dataKey);
	run(text.entry.get(), text.fileName);
}

void GameLua::loadLuaFile(const lang::String& file, const lang::String& table, bool intoBlockTable, bool mergeBlocks)
{
	const lang::String path = m_app->path(file);
	try
	{
		runShippedFile(path, [&](io::InputStream* entry, const lang::String&) {
			if (table.length() == 0)
			{
				read(entry);
				return;
			}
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

void GameLua::compile(const lang::String& path)
{
	try
	{
		runShippedFile(path, [&](io::InputStream* entry, const lang::String& name) {
			state()->compile(entry, entry->available(), name, this);
		});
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
	lua::LuaTable result(state());
	try
	{
		lang::Array<unsigned char> raw;
		{
			io::AppDataInputStream in(name);
			raw = readWholeStream(in);
		}
		lang::Array<unsigned char> plain;
		if (decrypt(m_persistentKey, raw, plain))
		{
			try
			{
				readInto(result, plain);
			}
			catch (const lua::LuaException& first)
			{
				lang::Array<unsigned char> legacy;
				if (decrypt(m_legacyPersistentKey, raw, legacy))
				{
					try
					{
						readInto(result, legacy);
					}
					catch (const lua::LuaException& second)
					{
						readInto(result, raw);
						logLoadFailed(name, second);
					}
				}
				else
				{
					readInto(result, raw);
					logLoadFailed(name, first);
				}
			}
		}
		else if (decrypt(m_legacyPersistentKey, raw, plain))
		{
			try
			{
				readInto(result, plain);
			}
			catch (const lua::LuaException&)
			{
				readInto(result, raw);
			}
		}
		else
		{
			readInto(result, raw);
		}
	}
	catch (...)
	{
		// Whatever failed, the table keeps what the attempts assigned so far.
	}
	return result;
}

void GameLua::saveLuaFile(lang::String file, lang::String table, bool toAppData)
{
	SaveFileNames::requireInside(file, file, toAppData ? "application-data folder" : "data folder");
	if (!toAppData)
	{
		io::FileOutputStream out(m_app->path(file));
		if (isTable(table))
			getTable(table).write(&out, 0, false);
		return;
	}

	io::AppDataOutputStream out(file);
	if (isTable(table))
	{
		io::ByteArrayOutputStream text;
		getTable(table).write(&text, 0, false);
		const lang::Array<char>& written = text.array();
		lang::Array<unsigned char> plain;
		plain.resize(written.size());
		for (int i = 0; i < written.size(); ++i)
			plain[i] = (unsigned char)written[i];
		lang::Array<unsigned char> cipher;
		if (encrypt(m_persistentKey, plain, cipher))
			out.write(cipher.begin(), cipher.size());
		else
			out.write(plain.begin(), plain.size());
	}
	out.close();
}

bool GameLua::checkForLuaFile(lang::String file)
{
	try
	{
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
	lua::LuaTable blocks = blockTable().getTable("blocks");
	lua::walkTable(groups, [&](const lua::LuaTableEntry& groupEntry) {
		if (groupEntry.keyType() != lua::LuaState::STRING || groupEntry.valueType() != lua::LuaState::TABLE)
			return;
		const lang::String group = groupEntry.keyString();
		lua::walkTable(groupEntry.valueTable(), [&](const lua::LuaTableEntry& entry) {
			if (entry.keyType() != lua::LuaState::NUMBER || entry.valueType() != lua::LuaState::TABLE)
				return;
			lua::LuaTable definition = entry.valueTable();
			definition.setNumber("index", entry.keyNumber());
			definition.setString("group", group);
			blocks.setTable(definition.getString("definition"), definition);
		});
	});
}
