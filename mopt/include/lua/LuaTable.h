#ifndef LUA_LUATABLE_H
#define LUA_LUATABLE_H

#include <lang/Object.h>
#include <lang/String.h>

namespace io
{
class InputStream;
class OutputStream;
}
namespace lang
{
class Formattable;
}

namespace lua
{

class LuaState;
struct LuaBudget;

/**
 * Native handle on a script table, kept alive by a reference in the interpreter's registry.
 * A handle is empty (no state, reference -1) or full. Copies take their own reference.
 *
 * All access is raw (metatables are ignored) and leaves the script stack as it was. Getters
 * convert and do not throw (a missing number is 0, a missing string empty, nil and false are
 * false), except getTable. Operations other than construction, assignment and destruction need a
 * full handle. A full handle must be gone before its state is destroyed.
 */
class LuaTable : public lang::Object
{
public:
	/** An empty handle. */
	LuaTable();
	/** A new empty table (an empty handle for a null state). */
	explicit LuaTable(LuaState* state);
	LuaTable(const LuaTable& other);
	~LuaTable() override;

	/** Takes a new reference to other's table before releasing the old one. */
	LuaTable& operator=(const LuaTable& other);

	LuaState* state() const { return m_state; }
	/** The registry reference; negative for an empty handle. */
	int reference() const { return m_ref; }

	bool isBoolean(const char* key) const;
	bool isTable(int index) const;
	bool isTable(const lang::String& key) const;
	bool isTable(const char* key) const;
	/** A number, or a string that converts to one. */
	bool isNumber(int index) const;
	bool isNumber(const lang::String& key) const;
	bool isNumber(const char* key) const;
	/** A string or a number. */
	bool isString(const char* key) const;

	/** The script truth of the value (only nil and false are false). */
	bool getBoolean(const char* key) const;
	/** The number, or a numeric string's value; 0 otherwise. */
	float getNumber(int index) const;
	float getNumber(const char* key) const;
	float getNumber(const lang::String& key) const;
	/** The string up to its first zero byte, or a number's text ("%.6g"); empty otherwise. */
	lang::String getString(int index) const;
	lang::String getString(const char* key) const;
	/** A handle on the sub-table; throws lua::LuaException when the value is not a table. */
	LuaTable getTable(int index) const;
	LuaTable getTable(const lang::String& key) const;
	LuaTable getTable(const char* key) const;

	void setBoolean(const char* key, bool value);
	void setBoolean(const lang::String& key, bool value);
	void setNumber(const char* key, float value);
	void setNumber(int index, float value);
	void setString(const char* key, const char* value);
	void setString(const char* key, const lang::String& value);
	void setString(int index, const lang::String& value);
	/** Stores other's table (both handles then share it). */
	void setTable(const char* key, const LuaTable& value);
	void setTable(const lang::String& key, const LuaTable& value);
	void setTable(int index, const LuaTable& value);
	/** A null pointer or an empty handle stores nil, removing the key. */
	void setTable(const char* key, const LuaTable* value);
	void remove(const lang::String& key);

	/** The number of entries of any key type (a full traversal, not the length operator). */
	int size() const;

	/** Pushes the raw value at key and leaves it on the stack. */
	void pushMember(const char* key) const;

	/**
	 * Runs the Lua text of in with this table as its only global environment, so its
	 * assignments set fields of the table. Precompiled chunks are refused. With a budget the text
	 * runs within it (LuaState::compile).
	 */
	void read(io::InputStream* in, const LuaBudget* budget = nullptr);

	/**
	 * Writes the table's entries as Lua text that reads back to the same table: one
	 * "key = value" line per entry at the top (write(out, 0, false)). Throws lua::LuaException
	 * for what cannot be written so (a table reached again on its own path, a table with both
	 * list and named entries, a top-level key that is not a name, nesting deeper than 100).
	 */
	void write(io::OutputStream* out, int indent, bool comma) const;

	/** Writes the value at stack position index; a nested table opens a block at indent + 4. */
	void writeValue(io::OutputStream* out, int index, int indent) const;

	/** Raises the bridge's error for a value of the type (a LuaState::Type) read as a table at key. */
	[[noreturn]] static void throwNotATable(const lang::Formattable& key, int type);

private:
	friend class LuaState;

	LuaState* m_state;
	int m_ref;

	/** A full handle on an existing registry reference. */
	LuaTable(LuaState* state, int ref) : m_state(state), m_ref(ref) {}
};

} // lua

#endif
