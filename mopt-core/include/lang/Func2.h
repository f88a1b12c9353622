#ifndef LANG_FUNC2_H
#define LANG_FUNC2_H

#include <lang/FuncBase.h>

namespace lang
{

/**
 * A member function taking one parameter by value, bound to an object and a stored argument.
 * Each call passes a fresh copy of the argument, so the stored one never changes. The object is
 * not owned; the argument is.
 * R is the member's return type, F the member-function pointer type, O the object pointer type,
 * A the parameter type.
 */
template <class R, class F, class O, class A>
class Func2 : public FuncBase
{
public:
	Func2(F func, O obj, const A& arg) : m_func(func), m_obj(obj), m_arg(arg) {}

	void operator()() override { (m_obj->*m_func)(A(m_arg)); }

	FuncBase* clone() const override { return new Func2(m_func, m_obj, m_arg); }

private:
	F m_func;
	O m_obj;
	A m_arg;
};

} // lang

#endif
