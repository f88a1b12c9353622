#ifndef TOOLS_SCRIPTPACKER_H
#define TOOLS_SCRIPTPACKER_H

#include <string>
#include <vector>

namespace tools
{

typedef std::vector<unsigned char> CipherKey;

/** The data key in force: the key the game deciphers its shipped script and level files with. */
CipherKey dataKey();

/** A 32-byte key from 64 hexadecimal digits; false, leaving key unchanged, for other text. */
bool keyFromHex(const std::string& hex, CipherKey& key);

/**
 * A script or level file as the game reads it from its data folder: the text as entry 0 (named
 * entryName) of a 7z archive, enciphered with AES-256-CBC under the key.
 */
std::string packShippedFile(const std::string& text, const std::string& entryName, const CipherKey& key);

/**
 * The text of a shipped file, read the way the game reads it: deciphered, opened as a 7z archive
 * and entry 0 taken. lang::Exception naming the file when any step fails.
 */
std::string unpackShippedFile(const std::string& bytes, const CipherKey& key, const std::string& name);

/** Checks that the text compiles as a Lua chunk; lang::Exception "<name>:<line>: <message>" if not. */
void checkScript(const std::string& text, const std::string& name);

/**
 * Runs a level's text the way the level loader does, alone in an empty table, and checks that
 * it sets "filename" to shippedName, the name of the file it ships as. A level may only assign
 * values; a run that does not end within a step budget fails.
 */
void checkLevel(const std::string& text, const std::string& name, const std::string& shippedName);

} // tools

#endif
