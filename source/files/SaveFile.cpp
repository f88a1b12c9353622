#include <files/SaveFile.h>
#include <files/FileKeys.h>
#include <files/ShippedFile.h>
#include <files/encrypt.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/ByteArrayInputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <lua/LuaBudget.h>
#include <lua/LuaBudgetException.h>
#include <lua/LuaException.h>
#include <lua/LuaState.h>

namespace
{

/** Runs the text in bytes with table as its environment, within the budget of a save. */
void readInto(lua::LuaTable& table, const lang::Array<unsigned char>& bytes)
{
	const lua::LuaBudget budget = {SaveFile::MAX_INSTRUCTIONS, SaveFile::MAX_MEMORY_BYTES};
	io::ByteArrayInputStream in(bytes.begin(), bytes.size());
	table.read(&in, &budget);
}

/** Refuses the save name, which would be larger than a save that is read. */
[[noreturn]] void refuseLargeSave(const lang::String& name)
{
	lang::Debug::printf("Save %s not written: larger than %d bytes\n", name.c_str(), SaveFile::MAX_BYTES);
	lang::throwError(lang::Exception(
		lang::Format("Cannot save {0}: a save may take at most {1,d} bytes", name, SaveFile::MAX_BYTES)));
}

/** Collects the text of the save name, refusing it once it is larger than any save that is read. */
class SaveText : public io::OutputStream
{
public:
	explicit SaveText(const lang::String& name) : m_name(name) {}

	void write(const void* data, int size) override
	{
		if (size > SaveFile::MAX_BYTES - m_text.array().size())
			refuseLargeSave(m_name);
		m_text.write(data, size);
	}

	lang::String toString() const override { return m_name; }

	const lang::Array<char>& array() const { return m_text.array(); }

private:
	lang::String m_name;
	io::ByteArrayOutputStream m_text;
};

void markFailed(SaveFile::Reading& reading, const lua::LuaException& error)
{
	reading.failed = true;
	reading.reason = error.getMessage().format();
}

} // namespace

SaveFile::SaveFile(const FileKeys& keys) : m_keys(keys) {}

SaveFile::Reading SaveFile::read(lua::LuaState* state, const lang::String& name) const
{
	Reading reading;
	reading.table = lua::LuaTable(state);
	lua::LuaTable& result = reading.table;
	try
	{
		lang::Array<unsigned char> raw;
		{
			io::AppDataInputStream in(name);
			if (in.available() > MAX_BYTES)
				return reading;
			raw = readWholeStream(in);
		}
		lang::Array<unsigned char> plain;
		if (decrypt(m_keys.persistentKey, raw, plain))
		{
			try
			{
				readInto(result, plain);
			}
			catch (const lua::LuaException& first)
			{
				lang::Array<unsigned char> legacy;
				if (decrypt(m_keys.legacyPersistentKey, raw, legacy))
				{
					try
					{
						readInto(result, legacy);
					}
					catch (const lua::LuaException& second)
					{
						readInto(result, raw);
						markFailed(reading, second);
					}
				}
				else
				{
					readInto(result, raw);
					markFailed(reading, first);
				}
			}
		}
		else if (decrypt(m_keys.legacyPersistentKey, raw, plain))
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
	catch (const lua::LuaBudgetException&)
	{
		// A text that runs past its budget is a damaged save: nothing of it is kept, no other
		// reading is tried, and what it made is freed at once.
		reading.table = lua::LuaTable(state);
		state->collectGarbage();
	}
	catch (...)
	{
		// Whatever failed, the table keeps what the attempts assigned so far.
	}
	return reading;
}

void SaveFile::write(const lua::LuaTable* table, const lang::String& name) const
{
	lang::Array<unsigned char> bytes;
	if (table != nullptr)
	{
		SaveText text(name);
		table->write(&text, 0, false);
		const lang::Array<char>& written = text.array();
		// A table can pass the interpreter's limits (the constants of one chunk, the nesting of
		// tables): such a text would never read back, so it is not written over the old one.
		lang::String reason;
		if (table->state() != nullptr && !table->state()->compiles(written.begin(), written.size(), &reason))
		{
			lang::Debug::printf("Save %s not written: its text does not load back: %s\n", name.c_str(), reason.c_str());
			lang::throwError(lang::Exception(lang::Format("Cannot save {0}: its text would not load back ({1})", name, reason)));
		}
		lang::Array<unsigned char> plain;
		plain.resize(written.size());
		for (int i = 0; i < written.size(); ++i)
			plain[i] = (unsigned char)written[i];
		if (!encrypt(m_keys.persistentKey, plain, bytes))
			bytes.swap(plain);
		// The cipher's padding may take the text past the size that is read.
		if (bytes.size() > MAX_BYTES)
			refuseLargeSave(name);
	}
	io::AppDataOutputStream out(name);
	if (bytes.size() > 0)
		out.write(bytes.begin(), bytes.size());
	out.close();
}
