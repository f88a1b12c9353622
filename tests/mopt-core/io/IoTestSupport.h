/*
 * Small helpers shared by the io tests: writeFile and readFile use the C library and not the
 * streams under test, so that a fault in those streams cannot hide itself.
 */
#ifndef TESTS_IO_IOTESTSUPPORT_H
#define TESTS_IO_IOTESTSUPPORT_H

#include <lang/String.h>
#include <lang/Throwable.h>
#include <gtest/gtest.h>
#include <support/ScratchFolder.h>
#include <support/ThrownMessage.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace iotest
{

inline void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = fopen(path.c_str(), "wb");
	// ASSERT_NE leaves only this function, so the calling test goes on after a failed open.
	ASSERT_NE(f, nullptr) << path;
	fwrite(bytes.data(), 1, bytes.size(), f);
	fclose(f);
}

inline std::string readFile(const std::string& path)
{
	std::string bytes;
	FILE* f = fopen(path.c_str(), "rb");
	// Returned as text so that a test can expect a file to be absent.
	if (f == nullptr)
		return "<missing>";
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof(buf), f)) > 0)
		bytes.append(buf, n);
	fclose(f);
	return bytes;
}

using ::messageOf;

// Taking the length keeps NUL bytes that lie inside the string.
inline std::string str(const lang::String& s) { return std::string(s.c_str(), s.length()); }

} // iotest

#endif
