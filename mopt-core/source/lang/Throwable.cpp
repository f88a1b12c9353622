#include <lang/Throwable.h>
#include <lang/Debug.h>
#include <cstdio>

namespace lang
{

Throwable::Throwable(const Format& message) : m_message(message)
{
	// Expanding once here makes a malformed pattern fail at the throw site.
	char buf[256];
	m_message.format(buf, sizeof(buf));
	Debug::printf("Created Throwable( \"%s\" )\n", buf);
}

void Throwable::showExceptionDialog() const
{
	printf("EXCEPTION: %s\n", m_message.format().c_str());
	fflush(stdout);
}

} // lang
