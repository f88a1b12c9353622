#ifndef LUA_LUASTATE_H
#define LUA_LUASTATE_H

#include <lua/LuaException.h>
#include <lua/LuaStackRestore.h>
#include <lua/LuaTable.h>
#include <lang/Object.h>
#include <lang/String.h>
#include <lua.h>
#include <exception>

namespace io
{
class InputStream;
}

namespace lua
{

class LuaFunctor;
struct LuaBudget;

/**
 * The Lua interpreter of the game, with the standard libraries (not debug) open.
 *
 * Every call from native code into scripts is protected: a script error, or an exception thrown by
 * a native function that a script called, comes back out of compile() and call() as a C++
 * exception and the interpreter stays usable. Script errors become lua::LuaException; any other
 * native exception is rethrown as itself.
 *
 * Stack indices are Lua stack indices (negative counts from the top). The to... accessors check
 * the exact type first and throw lua::LuaException on any other type; nothing is converted.
 */
class LuaState : public lang::Object
{
public:
	/** Value types; equal to the interpreter's own type codes. */
	enum Type
	{
		NIL = LUA_TNIL,
		BOOLEAN = LUA_TBOOLEAN,
		LIGHTUSERDATA = LUA_TLIGHTUSERDATA,
		NUMBER = LUA_TNUMBER,
		STRING = LUA_TSTRING,
		TABLE = LUA_TTABLE,
		FUNCTION = LUA_TFUNCTION,
		USERDATA = LUA_TUSERDATA,
		THREAD = LUA_TTHREAD,
	};

	/** Creates the interpreter and opens the libraries. Throws lua::LuaException. */
	LuaState();
	~LuaState() override;

	/** The handle on the global table (the member itself). */
	LuaTable& globals() { return m_globals; }

	/** The raw interpreter, for code of the scripting bridge and native functions. */
	lua_State* lua() const { return m_lua; }

	/**
	 * Loads a chunk of size bytes from in, named name, and runs it; with env the chunk's
	 * environment is that table. allowPrecompiled false refuses binary chunks. The stack is left
	 * as it was.
	 *
	 * With a budget the chunk runs within it (see lua::LuaBudget); one that uses it up is stopped
	 * with lua::LuaBudgetException. Either way the interpreter then has its hook, its allocator and
	 * the strings' methods back as before the run; what the chunk made is left to the collector.
	 */
	void compile(io::InputStream* in, int size, const lang::String& name, LuaTable* env, bool allowPrecompiled = true,
		const LuaBudget* budget = nullptr);

	/**
	 * Whether the size bytes of text compile as a chunk (nothing runs): the text may pass the
	 * interpreter's limits (constants of one chunk, nesting). When not, *reason has the compiler's
	 * message. The stack is left as it was.
	 */
	bool compiles(const char* text, int size, lang::String* reason);

	/** Second half of compile: checks the load status, sets the environment and runs the chunk. */
	void handleLoadResult(int status, const lang::String& name, LuaTable* env, const LuaBudget* budget = nullptr);

	/** A full garbage collection: frees at once what no script or handle holds any more. */
	void collectGarbage() { lua_gc(m_lua, LUA_GCCOLLECT, 0); }

	/** Calls the function below the nargs pushed arguments, protected; leaves nresults values. */
	void call(int nargs, int nresults);

	/** The reader callback of compile. */
	static const char* loadFile(lua_State* lua, void* data, size_t* size);

	// Unchecked stack access.
	int top() const { return lua_gettop(m_lua); }
	int type(int index) const { return lua_type(m_lua, index); }
	void pop(int n) { lua_pop(m_lua, n); }
	void push(int index) { lua_pushvalue(m_lua, index); }
	void pushNil() { lua_pushnil(m_lua); }
	void pushNumber(float value) { lua_pushnumber(m_lua, value); }
	void pushBoolean(bool value) { lua_pushboolean(m_lua, value ? 1 : 0); }
	void pushLightUserData(void* p) { lua_pushlightuserdata(m_lua, p); }
	void pushCClosure(lua_CFunction function, int n) { lua_pushcclosure(m_lua, function, n); }
	void newTable() { lua_createtable(m_lua, 0, 0); }
	void pushString(const char* s) { pushString(m_lua, s); }
	void pushString(const lang::String& s) { pushString(m_lua, s); }
	/** A null pointer pushes nil. */
	static void pushString(lua_State* lua, const char* s);
	/** The bytes up to the first zero byte. */
	static void pushString(lua_State* lua, const lang::String& s);
	/** Pushes the handle's table; nil for a null pointer or an empty handle. */
	static void pushTable(lua_State* lua, const LuaTable* table);

	bool isTable(int index) const { return lua_type(m_lua, index) == LUA_TTABLE; }
	bool isBoolean(int index) const { return lua_type(m_lua, index) == LUA_TBOOLEAN; }
	/** True for strings and numbers. */
	bool isString(int index) const { return lua_isstring(m_lua, index) != 0; }
	/** True for numbers and strings that convert to numbers. */
	bool isNumber(int index) const { return lua_isnumber(m_lua, index) != 0; }

	// Type-checked stack access.
	const char* toString(int index) const;
	float toNumber(int index) const;
	bool toBoolean(int index) const;
	/** A new handle with its own reference on the table at index; the stack is unchanged. */
	LuaTable toTable(int index);
	/** table at index [n] = top value, raw; pops the value. */
	void rawSetI(int index, int n);
	/** lua_next on the table at index: pops a key, pushes the next key and value; false at the end. */
	bool next(int index);
	/** table at index [key] = value with key and value on top (popped); not raw, protected. */
	void setTable(int index);

	void checkType(int index, Type expected) const { checkType(m_lua, index, expected); }
	/** Throws "Excepted type ..." with the call stack of lua when the value is of another type. */
	static void checkType(lua_State* lua, int index, Type expected);

	/**
	 * The global "error" of scripts and the panic function. As "error" it raises a script error
	 * whose text is the message and the call stack; as panic function it throws the message.
	 */
	static int handleError(lua_State* lua);

	/** Appends "\nCall stack:\n", a line per script level and "(end)\n", within size bytes. */
	static void appendStackTrace(char* buffer, int size, lua_State* lua);

	/** The type's name ("NIL", "NUMBER", ...), "INVALID" for any other code. */
	static const char* toString(Type type);

	/**
	 * Inside a registered closure: the state object registered for lua (null for a coroutine's
	 * thread) and the closure's three upvalues.
	 */
	static void getDispatchData(lua_State* lua, LuaState** state, LuaFunctor* functor);

	/**
	 * Runs body, the work of a native function called by a script. An exception that leaves
	 * body becomes a script error (which script code may catch with pcall); if no script catches
	 * it, the protected call that entered the scripts rethrows the original exception.
	 */
	template <class Body>
	static int guardNative(lua_State* lua, Body&& body)
	{
		std::exception_ptr error;
		try
		{
			return body();
		}
		catch (void*)
		{
			// The interpreter raises its own errors by throwing a pointer: let them unwind.
			throw;
		}
		catch (...)
		{
			error = std::current_exception();
		}
		raiseNativeError(lua, error);
	}

private:
	lua_State* m_lua;
	LuaTable m_globals;
	int m_threadRef;
	/** The native exception behind the script error now in flight, if any. */
	std::exception_ptr m_pendingError;

	/** Makes error a script error of lua and raises it; never returns. */
	[[noreturn]] static void raiseNativeError(lua_State* lua, std::exception_ptr error);
	/** The state object of lua's interpreter, found from any of its threads. */
	static LuaState* stateOf(lua_State* lua);
	/** Turns a failed protected call's status and error value (on top) into an exception. */
	[[noreturn]] void throwCallError(int status);
	/** What throwCallError throws; takes the error value off the stack and clears the pending error. */
	std::exception_ptr takeCallError(int status);
	/** Runs the chunk on top, without arguments or results, within the budget. */
	void callWithin(const LuaBudget& budget, const lang::String& name);

	LuaState(const LuaState&) = delete;
	LuaState& operator=(const LuaState&) = delete;
};

inline LuaStackRestore::LuaStackRestore(LuaState* state) : m_lua(state->lua()), m_top(lua_gettop(m_lua)) {}

} // lua

#endif
