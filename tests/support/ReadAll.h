#ifndef TESTS_SUPPORT_READALL_H
#define TESTS_SUPPORT_READALL_H

#include <io/InputStream.h>
#include <string>

/** Everything the stream gives until a read returns nothing. */
inline std::string readAll(io::InputStream& in)
{
	std::string bytes;
	char buf[1000];
	int n;
	while ((n = in.read(buf, sizeof(buf))) > 0)
		bytes.append(buf, size_t(n));
	return bytes;
}

#endif
