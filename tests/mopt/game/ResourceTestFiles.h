#ifndef TESTS_MOPT_GAME_RESOURCETESTFILES_H
#define TESTS_MOPT_GAME_RESOURCETESTFILES_H

// Scratch files of the resource tests: each test writes into a folder of its own under
// MOPT_TEST_TMP (else the system's temporary folder), so parallel test processes never share files.
#include <gtest/gtest.h>
#include <support/ResourcePacker.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fixture
{

/** The current test's own scratch folder, created on first use. */
inline std::string resourceTestFolder()
{
	const char* tmp = getenv("MOPT_TEST_TMP");
	const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
	std::string dir = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/game-res-" + info->test_suite_name() +
		"-" + info->name();
	mkdir(dir.c_str(), 0755);
	return dir;
}

/** Writes bytes to name in the test's scratch folder and answers the file's path. */
inline std::string writeResourceFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
	const std::string path = resourceTestFolder() + "/" + name;
	ResourcePacker::writeFile(path, bytes);
	return path;
}

} // namespace fixture

#endif
