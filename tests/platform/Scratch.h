#pragma once
// Scratch files and tool runs for the platform checks: fixtures are made at test time by the
// system's own tools (7zz, sox, lame, luac) in a folder under MOPT_TEST_TMP.
#include <gtest/gtest.h>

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
class ScratchFolder
{
public:
	ScratchFolder()
	{
		const char* base = std::getenv("MOPT_TEST_TMP");
		const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
		m_path = std::string(base && *base ? base : "/tmp") + "/platform-" + (info ? info->name() : "test") + "-" +
			std::to_string(getpid());
		std::filesystem::create_directories(m_path);
	}
	~ScratchFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(m_path, ignored);
	}
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	std::string path(const std::string& name) const { return m_path + "/" + name; }

private:
	std::string m_path;
};

// Runs a shell command; a missing tool or a failure makes the calling test fail.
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
