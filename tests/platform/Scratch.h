#pragma once
// Scratch files and tool runs for the platform checks: fixtures are made at test time by the
// system's own tools (7zz, sox, lame, luac) in a folder under MOPT_TEST_TMP.
#include <gtest/gtest.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform_test
{

// A folder of its own for one test (tests run concurrently), removed with everything in it.
class ScratchFolder : public fixture::ScratchFolder
{
public:
	ScratchFolder() : fixture::ScratchFolder("platform") {}
};

using fixture::shellQuoted;

// Runs a shell command (paths in it go through shellQuoted); a missing tool or a failure makes the
// calling test fail.
inline void runTool(const std::string& command)
{
	int rc = std::system(command.c_str());
	ASSERT_EQ(rc, 0) << "command failed: " << command;
}

inline std::vector<unsigned char> readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& data)
{
	std::ofstream(path, std::ios::binary) << data;
}

} // namespace platform_test
