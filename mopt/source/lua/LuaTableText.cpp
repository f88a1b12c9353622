// The Lua-text form of script tables: LuaTable::write and LuaTable::writeValue.
#include <lua/LuaTable.h>
#include <lua/LuaState.h>
#include <io/OutputStream.h>
#include <lang/Format.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lua
{

namespace
{

// Deep enough for any game table; text nested much deeper would exceed the parser's limit.
const int MAX_DEPTH = 100;

const char* const RESERVED_WORDS[] = {"and", "break", "do", "else", "elseif", "end", "false", "for", "function", "if",
	"in", "local", "nil", "not", "or", "repeat", "return", "then", "true", "until", "while"};

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

/** True for a Lua name: letters, digits and '_', not starting with a digit, not reserved. */
bool isName(const char* s, size_t len)
{
	if (len == 0 || !isNameStart(s[0]))
		return false;
	for (size_t i = 1; i < len; ++i)
		if (!isNameStart(s[i]) && !(s[i] >= '0' && s[i] <= '9'))
			return false;
	for (const char* word : RESERVED_WORDS)
		if (std::strlen(word) == len && std::memcmp(word, s, len) == 0)
			return false;
	return true;
}

/**
 * Writes tables as Lua text, one byte per stream call. Every text it writes reads back to the
 * same table; what cannot be written so throws lua::LuaException.
 */
class TextWriter
{
public:
	TextWriter(lua_State* lua, io::OutputStream* out) : m_lua(lua), m_out(out), m_depth(0) {}

	/** The entries of the table at the absolute stack index t. */
	void entries(int t, int indent, bool comma)
	{
		const void* table = lua_topointer(m_lua, t);
		for (int i = 0; i < m_depth; ++i)
			if (m_path[i] == table)
				fail("Cannot write a table that contains itself");
		if (m_depth == MAX_DEPTH)
			lang::throwError(
				LuaException(lang::Format("Cannot write tables nested deeper than {0} levels", MAX_DEPTH)));
		if (!lua_checkstack(m_lua, 4))
			fail("Cannot write a table: no room on the script stack");
		m_path[m_depth++] = table;

		// Only nested tables (written with commas) may hold list entries or bracketed keys:
		// at the top level the text is a sequence of assignments.
		bool topLevel = !comma;
		bool first = true;
		bool named = false;
		bool listed = false;
		lua_pushnil(m_lua);
		while (lua_next(m_lua, t))
		{
			int value = lua_gettop(m_lua);
			if (lua_type(m_lua, -2) == LUA_TSTRING)
			{
				size_t len = 0;
				const char* key = lua_tolstring(m_lua, -2, &len);
				if (len == 2 && key[0] == '_' && key[1] == 'G')
				{
					lua_pop(m_lua, 1);
					continue;
				}
				if (listed)
					fail("Cannot write a table with both list and named entries");
				named = true;
				spaces(indent);
				if (isName(key, len))
					put(key, len);
				else if (topLevel)
					lang::throwError(
						LuaException(lang::Format("Cannot write the key \"{0}\" at the top level of a table", key)));
				else
				{
					put('[');
					quoted(key, len);
					put(']');
				}
				put(" = ", 3);
				this->value(value, indent);
				if (comma)
					put(',');
				put('\n');
			}
			else
			{
				if (named)
					fail("Cannot write a table with both list and named entries");
				if (topLevel)
					fail("Cannot write list entries at the top level of a table");
				listed = true;
				if (first)
					spaces(indent);
				else
					put(',');
				this->value(value, indent);
			}
			first = false;
			lua_pop(m_lua, 1);
		}
		--m_depth;
	}

	/** The value at the absolute stack index v. */
	void value(int v, int indent)
	{
		switch (lua_type(m_lua, v))
		{
		case LUA_TBOOLEAN:
			if (lua_toboolean(m_lua, v))
				put("true", 4);
			else
				put("false", 5);
			break;
		case LUA_TNUMBER: number(lua_tonumber(m_lua, v)); break;
		case LUA_TSTRING:
		{
			size_t len = 0;
			const char* s = lua_tolstring(m_lua, v, &len);
			quoted(s, len);
			break;
		}
		case LUA_TTABLE:
			put('{');
			put('\n');
			entries(v, indent + 4, true);
			put('\n');
			spaces(indent);
			put('}');
			break;
		default:
			// Functions, userdata and threads have no text: they read back as absent.
			put("nil", 3);
			break;
		}
	}

private:
	lua_State* m_lua;
	io::OutputStream* m_out;
	int m_depth;
	const void* m_path[MAX_DEPTH];

	[[noreturn]] static void fail(const char* message) { lang::throwError(LuaException(lang::Format("{0}", message))); }

	void put(char c) { m_out->write(&c, 1); }

	void put(const char* s, size_t len)
	{
		for (size_t i = 0; i < len; ++i)
			put(s[i]);
	}

	void spaces(int n)
	{
		for (int i = 0; i < n; ++i)
			put(' ');
	}

	/** "%g" when it reads back to the same float, else the fewest digits that do. */
	void number(float f)
	{
		if (std::isnan(f))
		{
			put("0/0", 3);
			return;
		}
		if (std::isinf(f))
		{
			if (f > 0)
				put("1/0", 3);
			else
				put("-1/0", 4);
			return;
		}
		char text[32];
		for (int digits = 6; digits <= 9; ++digits)
		{
			std::snprintf(text, sizeof(text), "%.*g", digits, double(f));
			if (std::strtof(text, nullptr) == f)
				break;
		}
		put(text, std::strlen(text));
	}

	/** A Lua string literal: quote, backslash and control bytes escaped. */
	void quoted(const char* s, size_t len)
	{
		put('"');
		for (size_t i = 0; i < len; ++i)
		{
			unsigned char c = static_cast<unsigned char>(s[i]);
			if (c == '"' || c == '\\')
			{
				put('\\');
				put(char(c));
			}
			else if (c == '\n')
				put("\\n", 2);
			else if (c == '\r')
				put("\\r", 2);
			else if (c < 0x20 || c == 0x7f)
			{
				// Always three digits, so that a following digit is not taken into the escape.
				char esc[5] = {'\\', char('0' + c / 100), char('0' + c / 10 % 10), char('0' + c % 10), 0};
				put(esc, 4);
			}
			else
				put(char(c));
		}
		put('"');
	}
};

} // namespace

void LuaTable::write(io::OutputStream* out, int indent, bool comma) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	LuaState::pushTable(lua, this);
	TextWriter(lua, out).entries(lua_gettop(lua), indent, comma);
}

void LuaTable::writeValue(io::OutputStream* out, int index, int indent) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	if (index < 0 && index > LUA_REGISTRYINDEX)
		index = lua_gettop(lua) + index + 1;
	TextWriter(lua, out).value(index, indent);
}

} // lua
