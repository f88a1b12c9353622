#include <files/SaveFile.h>
#include <files/FileKeys.h>
#include <files/ShippedFile.h>
#include <files/encrypt.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/ByteArrayInputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <lua/LuaException.h>

namespace
{

/** Runs the text in bytes with table as its environment. */
void readInto(lua::LuaTable& table, const lang::Array<unsigned char>& bytes)
{
	io::ByteArrayInputStream in(bytes.begin(), bytes.size());
	table.read(&in);
}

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
	catch (...)
	{
		// Whatever failed, the table keeps what the attempts assigned so far.
	}
	return reading;
}

void SaveFile::write(const lua::LuaTable* table, const lang::String& name) const
{
	io::AppDataOutputStream out(name);
	if (table != nullptr)
	{
		io::ByteArrayOutputStream text;
		table->write(&text, 0, false);
		const lang::Array<char>& written = text.array();
		lang::Array<unsigned char> plain;
		plain.resize(written.size());
		for (int i = 0; i < written.size(); ++i)
			plain[i] = (unsigned char)written[i];
		lang::Array<unsigned char> cipher;
		if (encrypt(m_keys.persistentKey, plain, cipher))
			out.write(cipher.begin(), cipher.size());
		else
			out.write(plain.begin(), plain.size());
	}
	out.close();
}
