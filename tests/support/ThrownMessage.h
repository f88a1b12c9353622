#ifndef TESTS_SUPPORT_THROWNMESSAGE_H
#define TESTS_SUPPORT_THROWNMESSAGE_H

#include <lang/Throwable.h>
#include <string>

/**
 * The expanded message of the exception of class E that f throws, or "<no exception>".
 * Exceptions of other classes pass through to the test.
 */
template <class E = lang::Throwable, class F>
std::string messageOf(F f)
{
	try
	{
		f();
	}
	catch (const E& e)
	{
		return e.getMessage().format().c_str();
	}
	return "<no exception>";
}

#endif
