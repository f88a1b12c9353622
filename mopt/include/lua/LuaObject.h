#ifndef LUA_LUAOBJECT_H
#define LUA_LUAOBJECT_H

#include <lua/LuaFunctor.h>
#include <lua/LuaMethodDispatcher.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <lang/String.h>

namespace lua
{

/**
 * A script table bound to a native object: [0] holds the object's address, "_G" the global
 * table and "this" the table itself. Native member functions registered in it become script
 * functions; script functions stored in it are called by name.
 *
 * A registered function holds only the object's address, so the object must outlive every
 * script call of it.
 */
class LuaObject : public LuaTable
{
public:
	explicit LuaObject(LuaState* state);
	~LuaObject() override;

	/** table[name] = a C closure of dispatch with the functor's three words as upvalues. */
	void registerClosure(const char* name, const LuaFunctor* functor, lua_CFunction dispatch);

	/** Registers a raw member that works on the script stack itself. */
	template <class T>
	void registerLuaMethod(const char* name, T* object, int (T::*method)(LuaState*))
	{
		LuaFunctor functor(object, method);
		registerClosure(name, &functor, &LuaStateMethodDispatcher<T>::dispatch);
	}

	/** Registers a typed member (parameters lang::String, float, bool). */
	template <class T, class F>
	void registerMethod(const char* name, T* object, F method)
	{
		LuaFunctor functor(object, method);
		registerClosure(name, &functor, &LuaRawMethodDispatcher<T, F>::dispatch);
	}

	/**
	 * Calls the script function table[name] with the arguments; results are dropped. When the
	 * field holds nothing callable, the interpreter's error is raised as for any call, and the
	 * debug log names the function first (the error itself cannot: the call has no script name).
	 */
	template <class... A>
	void call(const char* name, A... args)
	{
		LuaState* st = state();
		LuaStackRestore restore(st);
		pushMember(name);
		if (st->type(-1) != LuaState::FUNCTION)
			reportUncallable(name);
		(pushArgument(st, args), ...);
		st->call(int(sizeof...(A)), 0);
	}

private:
	/** Writes a debug-log line naming the field on top of the stack, which no call can run. */
	void reportUncallable(const char* name) const;

	static void pushArgument(LuaState* st, const lang::String& value) { st->pushString(value); }
	static void pushArgument(LuaState* st, const char* value) { st->pushString(value); }
	static void pushArgument(LuaState* st, float value) { st->pushNumber(value); }
	static void pushArgument(LuaState* st, bool value) { st->pushBoolean(value); }
};

} // lua

#endif
