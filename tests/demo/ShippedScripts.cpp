/*
 * Converts between the game's shipped script files and plain text. Reading deciphers the whole
 * file, opens the result as a 7z archive in memory and takes its first entry; writing goes the
 * opposite way, so both directions depend on the same current data key. The level keys come from
 * running the deciphered load list in a Lua state of its own.
 */
#include "ShippedScripts.h"
#include <files/CipherKeys.h>
#include <files/encrypt.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <support/ReadAll.h>
#include <tools/SevenZipWriter.h>
#include <source/ByteArrays.h>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace demotest
{

std::string shippedText(const std::string& path)
{
	io::FileInputStream file(path.c_str());
	const std::string raw = readAll(file);
	lang::Array<unsigned char> plain;
	// Failure comes back as this marker text, not as an exception, so a caller notices it only by
	// looking at the result.
	if (!decrypt(CipherKeys::current().dataKey, bytesOf(raw), plain))
		return "<not deciphered>";
	io::ByteArrayInputStream bytes(plain.begin(), plain.size());
	io::ZipFileInputStream archive(bytes, io::ZipFileInputStream::FILEFORMAT_7ZIP);
	std::unique_ptr<io::ZipEntryInputStream> entry(archive.getEntryStream(0));
	return readAll(*entry);
}

void ship(const std::string& path, const std::string& text)
{
	const std::string archive = tools::sevenZipArchive({tools::ArchiveEntry{"script.lua", text}});
	lang::Array<unsigned char> cipher;
	// Enciphering comes before fopen, whose "wb" mode empties the file: a failure here leaves an
	// existing file untouched.
	if (!encrypt(CipherKeys::current().dataKey, bytesOf(archive), cipher))
		throw std::runtime_error("cannot encipher " + path);
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		throw std::runtime_error("cannot write " + path);
	std::fwrite(cipher.begin(), 1, size_t(cipher.size()), file);
	std::fclose(file);
}

std::vector<std::string> levelKeys(const std::string& data)
{
	// Run as the game runs it: in a table that reaches the standard library through _G.
	const std::string text = shippedText(data + "/scripts/loadlist.lua");
	lua::LuaState lua;
	lua::LuaTable script(&lua);
	script.setTable("_G", lua.globals());
	io::ByteArrayInputStream in(text.data(), int(text.size()));
	script.read(&in);
	std::vector<std::string> keys;
	const lua::LuaTable list = script.getTable("levelList");
	for (int i = 1; i <= list.size(); ++i)
		keys.push_back(list.getTable(i).getString("key").c_str());
	return keys;
}

} // namespace demotest
