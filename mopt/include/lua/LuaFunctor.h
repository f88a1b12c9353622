#ifndef LUA_LUAFUNCTOR_H
#define LUA_LUAFUNCTOR_H

#include <cstring>

namespace lua
{

/**
 * A native object and one of its member functions as three pointer-sized words: the object,
 * then the member-function pointer's two words. A registered script function carries them as
 * its three upvalues, so no heap block is needed per registration.
 */
class LuaFunctor
{
public:
	void* object;
	void* method[2];

	LuaFunctor() : object(nullptr), method{nullptr, nullptr} {}

	template <class T, class M>
	LuaFunctor(T* obj, M member) : object(obj), method{nullptr, nullptr}
	{
		static_assert(sizeof(M) <= sizeof(method), "member-function pointer does not fit two words");
		std::memcpy(method, &member, sizeof(M));
	}

	/** The member-function pointer stored by the constructor. */
	template <class M>
	M member() const
	{
		M m;
		std::memcpy(&m, method, sizeof(M));
		return m;
	}
};

} // lua

#endif
