/*
 * Checks that InstallIdentifier::readOrCreate stores an identifier in a folder, returns the same
 * one afterwards, and replaces an unusable thing standing at the file's name: bad content, a
 * symbolic link or a named pipe. The tests take their folders from freshFolder. They judge the
 * result both by isValid and by reading the stored file back.
 */
#include <gtest/gtest.h>
#include <pf/linux/InstallIdentifier.h>
#include <support/GuardedChild.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using pf::InstallIdentifier;

namespace
{

// Keeps an existing folder and removes just the identifier file, so a repeated run starts without
// one. The result ends in a slash because callers append names to it directly. MOPT_TEST_TMP must
// be set.
std::string freshFolder(const char* name)
{
	const std::string folder = std::string(std::getenv("MOPT_TEST_TMP")) + "/" + name + "/";
	mkdir(folder.c_str(), 0700);
	unlink((folder + InstallIdentifier::FILE_NAME).c_str());
	return folder;
}

std::string readFile(const std::string& path)
{
	std::ifstream in(path);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

} // namespace

TEST(InstallIdentifierTest, MadeOncePrivateAndKept)
{
	const std::string folder = freshFolder("pf-install-id") + "nested/deeper/";
	const std::string path = folder + InstallIdentifier::FILE_NAME;
	// freshFolder cleared the outer folder only; an identifier left in nested/deeper by an earlier
	// run has to go separately.
	unlink(path.c_str());

	const lang::String id = InstallIdentifier::readOrCreate(folder.c_str());
	ASSERT_EQ(InstallIdentifier::LENGTH, id.length());
	EXPECT_TRUE(InstallIdentifier::isValid(id.c_str(), id.length()));
	EXPECT_EQ(std::string(id.c_str()), readFile(path));
	struct stat st;
	ASSERT_EQ(0, stat(path.c_str(), &st));
	EXPECT_EQ(0600u, st.st_mode & 0777u);
	EXPECT_EQ(id, InstallIdentifier::readOrCreate(folder.c_str()));

	// Another installation gets another identifier.
	const std::string other = freshFolder("pf-install-id-other");
	EXPECT_NE(id, InstallIdentifier::readOrCreate(other.c_str()));
}

TEST(InstallIdentifierTest, UnsoundFileIsReplacedAndALinkIsNotFollowed)
{
	const std::string folder = freshFolder("pf-install-id-bad");
	const std::string path = folder + InstallIdentifier::FILE_NAME;
	for (const char* content :
		{"", "0123", "0123456789ABCDEF0123456789abcdef01234567", "0123456789abcdef0123456789abcdef01234567\n"})
	{
		std::ofstream(path) << content;
		const lang::String id = InstallIdentifier::readOrCreate(folder.c_str());
		EXPECT_TRUE(InstallIdentifier::isValid(id.c_str(), id.length())) << content;
		EXPECT_EQ(std::string(id.c_str()), readFile(path)) << content;
	}

	const std::string target = folder + "target";
	std::ofstream(target) << "untouched";
	unlink(path.c_str());
	ASSERT_EQ(0, symlink(target.c_str(), path.c_str()));
	const lang::String id = InstallIdentifier::readOrCreate(folder.c_str());
	EXPECT_TRUE(InstallIdentifier::isValid(id.c_str(), id.length()));
	EXPECT_EQ("untouched", readFile(target));
	struct stat st;
	// lstat examines the name itself where stat would follow a link, so a regular file here means
	// the link was replaced.
	ASSERT_EQ(0, lstat(path.c_str(), &st));
	EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(InstallIdentifierTest, APipeOfTheNameIsReplacedWithoutWaitingForAWriter)
{
	const std::string folder = freshFolder("pf-install-id-pipe");
	const std::string path = folder + InstallIdentifier::FILE_NAME;
	ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
	// Opening a pipe for reading blocks until a writer opens it. In a guarded child such a hang
	// ends as a signal in end.signal instead of stalling the test run.
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		const lang::String id = InstallIdentifier::readOrCreate(folder.c_str());
		return InstallIdentifier::isValid(id.c_str(), id.length()) ? 0 : 1;
	});
	EXPECT_EQ(0, end.signal) << "the reading waited for a writer";
	EXPECT_EQ(0, end.status) << "no identifier was made";
	struct stat st;
	ASSERT_EQ(0, lstat(path.c_str(), &st));
	// Still a pipe, it would block the reading below.
	ASSERT_TRUE(S_ISREG(st.st_mode));
	const std::string stored = readFile(path);
	EXPECT_TRUE(InstallIdentifier::isValid(stored.c_str(), int(stored.size()))) << stored;
}

TEST(InstallIdentifierTest, FolderThatCannotBeMadeGivesNoIdentifier)
{
	const std::string folder = freshFolder("pf-install-id-file");
	std::ofstream(folder + "plainfile") << "x";
	// No directory can be made beneath a regular file; the failure shows as an empty string.
	EXPECT_EQ(0, InstallIdentifier::readOrCreate((folder + "plainfile/sub/").c_str()).length());
}
