/*
 * Converts script text to and from its shipped form and checks Lua source before it ships. Packing
 * wraps the text as the single entry of a 7z archive and then enciphers the archive; unpacking
 * undoes the two steps in reverse with the same key. checkScript() only compiles, while
 * checkLevel() also runs the level in an empty environment, under a step limit, and compares the
 * filename it sets. Failures leave through fail() as a lang::Exception.
 */
#include <tools/ScriptPacker.h>
#include <tools/SevenZipWriter.h>
#include <files/CipherKeys.h>
#include <files/encrypt.h>
#include <io/ByteArrayInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/Throwable.h>
#include <lang/throwError.h>
#include <lua/LuaState.h>
#include <lauxlib.h>
#include <cstdio>
#include <memory>

namespace tools
{

namespace
{

// The chunk name given to the interpreter; its messages start with it and are renamed to the file.
const char* const CHUNK = "S";
// Instructions a level may run before it counts as stuck; real levels need a few thousand.
const int LEVEL_STEP_BUDGET = 50000000;

lang::Array<unsigned char> toArray(const std::vector<unsigned char>& bytes)
{
	lang::Array<unsigned char> a;
	a.resize(int(bytes.size()));
	for (size_t i = 0; i < bytes.size(); ++i)
		a[int(i)] = bytes[i];
	return a;
}

lang::Array<unsigned char> toArray(const std::string& bytes)
{
	return toArray(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

[[noreturn]] void fail(const std::string& message)
{
	// The message goes in as an argument, not as the format, so braces in it are not read as
	// placeholders.
	lang::throwError(lang::Exception(lang::Format("{0}", lang::String(message.c_str()))));
}

/** The interpreter's message with its chunk name replaced by the file's name. */
std::string messageAt(lua_State* lua, const std::string& name)
{
	const char* text = lua_tostring(lua, -1);
	std::string message = text != nullptr ? text : "(error object is not a string)";
	const std::string prefix = std::string(CHUNK) + ":";
	// With the name level.lua, "S:12: oops" becomes "level.lua:12: oops"; a message without the
	// prefix gets the name in front.
	if (message.compare(0, prefix.size(), prefix) == 0)
		return name + ":" + message.substr(prefix.size());
	return name + ": " + message;
}

void load(lua_State* lua, const std::string& text, const std::string& name)
{
	// The leading "=" makes Lua use the rest as the chunk name unchanged, so messages begin with
	// "S:" as messageAt() expects. This compiles without running and leaves the function, or the
	// error message, on the stack.
	if (luaL_loadbuffer(lua, text.data(), text.size(), (std::string("=") + CHUNK).c_str()) != 0)
		fail(messageAt(lua, name));
}

// Count hook for checkLevel(). It builds its message in the interpreter's own "S:line:" form so
// that messageAt() can rename it. lua_error does not return; it unwinds to the lua_pcall, which
// then reports a failure.
void stopLongRun(lua_State* lua, lua_Debug* where)
{
	lua_getinfo(lua, "l", where);
	char message[128];
	std::snprintf(message, sizeof(message), "%s:%d: the level did not finish within %d steps", CHUNK,
		where->currentline, LEVEL_STEP_BUDGET);
	lua_pushstring(lua, message);
	lua_error(lua);
}

} // namespace

CipherKey dataKey()
{
	const lang::Array<unsigned char>& key = CipherKeys::current().dataKey;
	return CipherKey(key.begin(), key.begin() + key.size());
}

// The same digits serve as both of the first two arguments of fromHex, and only dataKey is read
// back. On failure key keeps its old value.
bool keyFromHex(const std::string& hex, CipherKey& key)
{
	CipherKeys keys;
	if (!CipherKeys::fromHex(hex.c_str(), hex.c_str(), keys))
		return false;
	key.assign(keys.dataKey.begin(), keys.dataKey.begin() + keys.dataKey.size());
	return true;
}

std::string packShippedFile(const std::string& text, const std::string& entryName, const CipherKey& key)
{
	const std::string archive = sevenZipArchive({ArchiveEntry{entryName, text}});
	lang::Array<unsigned char> out;
	if (!encrypt(toArray(key), toArray(archive), out))
		fail("Failed to encipher " + entryName);
	// The length is passed because enciphered bytes may contain zeros.
	return std::string(reinterpret_cast<const char*>(out.begin()), size_t(out.size()));
}

std::string unpackShippedFile(const std::string& bytes, const CipherKey& key, const std::string& name)
{
	lang::Array<unsigned char> plain;
	if (!decrypt(toArray(key), toArray(bytes), plain))
		fail("Failed to decipher " + name + ": it is not enciphered with this key");
	try
	{
		io::ByteArrayInputStream in(plain.begin(), plain.size());
		io::ZipFileInputStream archive(in, io::ZipFileInputStream::FILEFORMAT_7ZIP);
		// Declared last, so the entry stream is destroyed before the archive and the input beneath
		// it.
		std::unique_ptr<io::ZipEntryInputStream> entry(archive.getEntryStream(0));
		std::string text(size_t(entry->available()), '\0');
		// An empty entry skips the read; otherwise a short read counts as a failure.
		if (!text.empty() && entry->read(&text[0], int(text.size())) != int(text.size()))
			fail("Failed to read entry 0 of " + name);
		return text;
	}
	catch (const lang::Throwable& e)
	{
		fail("Failed to unpack " + name + ": " + e.getMessage().format().c_str());
	}
}

void checkScript(const std::string& text, const std::string& name)
{
	lua::LuaState state;
	lua::LuaStackRestore restore(&state);
	load(state.lua(), text, name);
}

void checkLevel(const std::string& text, const std::string& name, const std::string& shippedName)
{
	lua::LuaState state;
	lua::LuaStackRestore restore(&state);
	lua_State* lua = state.lua();
	load(lua, text, name);
	// The stack goes from chunk to chunk, table, table, then table, chunk, table after the insert;
	// lua_setfenv pops the top copy. The level's globals land in this table, and since it starts
	// empty, names such as print are nil to the level.
	lua_newtable(lua);
	lua_pushvalue(lua, -1);
	lua_insert(lua, -3); // the table stays below the chunk for reading afterwards
	lua_setfenv(lua, -2);
	lua_sethook(lua, &stopLongRun, LUA_MASKCOUNT, LEVEL_STEP_BUDGET);
	const int status = lua_pcall(lua, 0, 0, 0);
	lua_sethook(lua, nullptr, 0, 0);
	if (status != 0)
		fail(messageAt(lua, name));

	lua_getfield(lua, -1, "filename");
	// Checked before lua_tolstring, which would turn a number into a string and let it through.
	if (lua_type(lua, -1) != LUA_TSTRING)
		fail(name + ": the level sets no filename; it ships as \"" + shippedName + "\"");
	size_t length = 0;
	const char* filename = lua_tolstring(lua, -1, &length);
	// Compares by length, so a zero byte inside the filename counts as a difference.
	if (std::string(filename, length) != shippedName)
		fail(name + ": the level's filename is \"" + std::string(filename, length) + "\", but it ships as \"" +
			shippedName + "\"");
}

} // tools
