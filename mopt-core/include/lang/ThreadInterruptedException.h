#ifndef LANG_THREADINTERRUPTEDEXCEPTION_H
#define LANG_THREADINTERRUPTEDEXCEPTION_H

#include <lang/Exception.h>

namespace lang
{

/** An interrupted thread (the thread entry point handles it). */
class ThreadInterruptedException : public Exception
{
public:
	ThreadInterruptedException() {}
	explicit ThreadInterruptedException(const Format& message) : Exception(message) {}
};

} // lang

#endif
