#ifndef TESTS_SUPPORT_SCRATCHFOLDER_H
#define TESTS_SUPPORT_SCRATCHFOLDER_H

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fixture
{

/**
 * A fresh folder of its own for one test, "<prefix>-XXXXXX" under MOPT_TEST_TMP (else /tmp), removed
 * with everything in it afterwards. Its name is unique, so test processes running at once and several
 * folders in one test never share files. When it cannot be made the constructor throws, which fails
 * the test before anything is written elsewhere.
 */
class ScratchFolder
{
public:
	explicit ScratchFolder(const std::string& prefix)
	{
		const char* base = std::getenv("MOPT_TEST_TMP");
		const std::string parent = base && *base ? base : "/tmp";
		std::error_code ignored;
		std::filesystem::create_directories(parent, ignored);
		std::string pattern = parent + "/" + prefix + "-XXXXXX";
		if (!::mkdtemp(&pattern[0]))
			throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
		m_path = pattern;
	}
	~ScratchFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(m_path, ignored);
	}
	ScratchFolder(const ScratchFolder&) = delete;
	ScratchFolder& operator=(const ScratchFolder&) = delete;

	/** The folder itself. */
	const std::string& path() const { return m_path; }

	/** A file or folder named name in it. */
	std::string path(const std::string& name) const { return m_path + "/" + name; }

	/** Writes bytes to the file named name in it; answers the file's path. */
	std::string write(const std::string& name, const std::string& bytes) const
	{
		const std::string file = path(name);
		std::ofstream(file, std::ios::binary) << bytes;
		return file;
	}

private:
	std::string m_path;
};

} // namespace fixture

#endif
