#ifndef SAVEFILE_H
#define SAVEFILE_H

#include <lang/String.h>
#include <lua/LuaTable.h>
#include <cstddef>

struct FileKeys;

namespace lua
{
class LuaState;
}

/**
 * The save files of the application-data folder: Lua text enciphered with the persistent-file
 * key. Reading also takes files enciphered with the legacy key and plain text.
 */
class SaveFile
{
public:
	/**
	 * The largest save file that is read, and that is written. The game's saves (settings, high
	 * scores) are tables of a few kilobytes: a larger file is taken for damaged, like any
	 * unreadable one, and is never read whole into memory. A save whose bytes (enciphered, with
	 * the cipher's padding) would be larger is not written: the old file stays, so that what the
	 * game writes it can always read back.
	 */
	static constexpr int MAX_BYTES = 8 * 1024 * 1024;

	/**
	 * The budget of running a save's text, for each reading tried (lua::LuaBudget): a text that
	 * runs past it is a damaged save, read as an empty table. The text the writer makes runs at
	 * most about one instruction for two bytes and grows memory by at most about eight bytes a
	 * byte (a list of numbers, 16 bytes for each "1,"): a save of MAX_BYTES needs some four
	 * million instructions and 64 MiB, an eighth and a quarter of the budget.
	 */
	static constexpr long MAX_INSTRUCTIONS = 4L * MAX_BYTES;
	static constexpr size_t MAX_MEMORY_BYTES = size_t(32) * MAX_BYTES;

	/** The keys are kept by reference: they must outlive this object. */
	explicit SaveFile(const FileKeys& keys);

	/** What reading a save file gave. */
	struct Reading
	{
		/** What the file's text assigned; empty when it is missing or unreadable. */
		lua::LuaTable table;
		/** The text deciphered but did not run, and the plain bytes did: the reason is the script error. */
		bool failed = false;
		lang::String reason;
	};

	/**
	 * Reads the save file name into a new table, trying each key in turn: the persistent-file key,
	 * then the legacy key, then the bytes as plain text. Whatever fails, the table keeps what the
	 * attempts assigned so far; a file larger than MAX_BYTES, or a text that runs past the budget
	 * (then no other reading is tried), gives an empty table. Never throws.
	 */
	Reading read(lua::LuaState* state, const lang::String& name) const;

	/**
	 * Writes the table as Lua text to the save file name, enciphered (plain when the cipher
	 * fails); without a table the file is made empty. A save larger than MAX_BYTES, or whose text
	 * would not compile again (past the interpreter's limits: some 260,000 different keys and
	 * values, or tables nested some 200 deep), is refused with lang::Exception and a line in the
	 * debug log, before the file is touched. Stream failures reach the caller.
	 */
	void write(const lua::LuaTable* table, const lang::String& name) const;

private:
	const FileKeys& m_keys;
};

#endif
