#ifndef LANG_FUNCTOR_H
#define LANG_FUNCTOR_H

#include <lang/FuncBase.h>

namespace lang
{

/** Owning handle of one callable: copying clones it, destruction deletes it. */
class Functor
{
public:
	/** Takes ownership of func (which may be null: calling then does nothing). */
	explicit Functor(FuncBase* func) : m_func(func) {}
	Functor(const Functor& other) : m_func(other.m_func ? other.m_func->clone() : nullptr) {}
	~Functor() { delete m_func; }

	Functor& operator=(const Functor& other)
	{
		FuncBase* copy = other.m_func ? other.m_func->clone() : nullptr;
		delete m_func;
		m_func = copy;
		return *this;
	}

	/** Runs the callable. */
	void operator()()
	{
		if (m_func)
			(*m_func)();
	}

private:
	FuncBase* m_func;
};

} // lang

#endif
