#ifndef LUA_LUAMETHODDISPATCHER_H
#define LUA_LUAMETHODDISPATCHER_H

#include <lua/LuaFunctor.h>
#include <lua/LuaState.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lua.h>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lua
{

/**
 * Reads a typed native member's parameter from a script argument, with the exact type check:
 * a string parameter takes only strings, a number only numbers, a bool only booleans.
 */
template <class A>
struct LuaArgument;

template <>
struct LuaArgument<lang::String>
{
	static lang::String read(lua_State* lua, int index)
	{
		if (lua_type(lua, index) != LuaState::STRING)
			LuaState::checkType(lua, index, LuaState::STRING);
		return lang::String(lua_tostring(lua, index));
	}
};

template <>
struct LuaArgument<float>
{
	static float read(lua_State* lua, int index)
	{
		if (lua_type(lua, index) != LuaState::NUMBER)
			LuaState::checkType(lua, index, LuaState::NUMBER);
		return lua_tonumber(lua, index);
	}
};

template <>
struct LuaArgument<bool>
{
	static bool read(lua_State* lua, int index)
	{
		if (lua_type(lua, index) != LuaState::BOOLEAN)
			LuaState::checkType(lua, index, LuaState::BOOLEAN);
		return lua_toboolean(lua, index) != 0;
	}
};

/** Calls a typed member with its arguments and pushes its result; returns the result count. */
template <class R>
struct ReturnValue;

template <>
struct ReturnValue<void>
{
	template <class Call>
	static int callMethod(lua_State*, Call&& call)
	{
		call();
		return 0;
	}
};

template <>
struct ReturnValue<bool>
{
	template <class Call>
	static int callMethod(lua_State* lua, Call&& call)
	{
		lua_pushboolean(lua, call() ? 1 : 0);
		return 1;
	}
};

template <>
struct ReturnValue<float>
{
	template <class Call>
	static int callMethod(lua_State* lua, Call&& call)
	{
		lua_pushnumber(lua, call());
		return 1;
	}
};

template <>
struct ReturnValue<lang::String>
{
	template <class Call>
	static int callMethod(lua_State* lua, Call&& call)
	{
		LuaState::pushString(lua, call());
		return 1;
	}
};

/** The typed-dispatch steps shared by const and non-const members. */
template <class T, class C, class R, class M, class... A>
struct LuaTypedCall
{
	static int dispatch(lua_State* lua)
	{
		return LuaState::guardNative(lua, [lua]() {
			LuaFunctor functor;
			functor.object = lua_touserdata(lua, lua_upvalueindex(1));
			functor.method[0] = lua_touserdata(lua, lua_upvalueindex(2));
			functor.method[1] = lua_touserdata(lua, lua_upvalueindex(3));
			C* object = static_cast<T*>(functor.object);
			return invoke(lua, object, functor.member<M>(), std::index_sequence_for<A...>());
		});
	}

	template <std::size_t... I>
	static int invoke(lua_State* lua, C* object, M method, std::index_sequence<I...>)
	{
		// Braced initialisation reads the arguments in order 1, 2, ...: the first wrong one
		// throws and the later ones are not examined.
		std::tuple<std::decay_t<A>...> args{LuaArgument<std::decay_t<A>>::read(lua, int(I) + 1)...};
		return ReturnValue<std::decay_t<R>>::callMethod(
			lua, [&]() -> R { return (object->*method)(std::get<I>(args)...); });
	}
};

/**
 * The script function of a typed native member R (C::*)(A...): parameters lang::String, float
 * or bool read from stack positions 1, 2, ...; extra arguments are ignored; the result (nothing,
 * bool, float or lang::String) is pushed. Works from coroutines too.
 */
template <class T, class F>
class LuaRawMethodDispatcher;

template <class T, class C, class R, class... A>
class LuaRawMethodDispatcher<T, R (C::*)(A...)> : public LuaTypedCall<T, C, R, R (C::*)(A...), A...>
{
};

template <class T, class C, class R, class... A>
class LuaRawMethodDispatcher<T, R (C::*)(A...) const> : public LuaTypedCall<T, const C, R, R (C::*)(A...) const, A...>
{
};

/**
 * The script function of a raw native member int (T::*)(LuaState*): the member reads its
 * arguments from position 1 on, pushes its results and returns their count. Only the
 * interpreter's main thread has a state object, so a call from a coroutine is a script error.
 */
template <class T>
class LuaStateMethodDispatcher
{
public:
	typedef int (T::*Method)(LuaState*);

	static int dispatch(lua_State* lua)
	{
		return LuaState::guardNative(lua, [lua]() {
			LuaState* state = nullptr;
			LuaFunctor functor;
			LuaState::getDispatchData(lua, &state, &functor);
			if (!state)
				lang::throwError(LuaException(
					lang::Format("Native function called from a coroutine; call it from the main script thread")));
			T* object = static_cast<T*>(functor.object);
			return (object->*functor.member<Method>())(state);
		});
	}
};

} // lua

#endif
