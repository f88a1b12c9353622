#ifndef LANG_FUNCBASE_H
#define LANG_FUNCBASE_H

namespace lang
{

/** A callable with no parameters, carried by lang::Functor and run by lang::Thread. */
class FuncBase
{
public:
	/** Runs the bound call. */
	virtual void operator()() = 0;

	/** A new heap copy of this callable, owned by the caller. */
	virtual FuncBase* clone() const = 0;

	virtual ~FuncBase() {}
};

} // lang

#endif
