/*
 * Checks that the device's unique id is empty without a data folder and otherwise stays the same
 * from call to call, with the data folder roots set for the length of one test.
 */
#include <script/uniqueid.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

namespace
{

/** Points both application-data roots at a folder for one test and clears them afterwards. */
struct AppDataRoot
{
	explicit AppDataRoot(const std::string& path)
	{
		io::AppDataInputStream::setRootPath(path.c_str());
		io::AppDataOutputStream::setRootPath(path.c_str());
	}
	~AppDataRoot()
	{
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}
};

} // namespace

TEST(UniqueId, EmptyWithoutADataFolder)
{
	AppDataRoot root("");
	EXPECT_EQ(0, getUniqueID().length());
}

TEST(UniqueId, StaysTheSameAcrossCallsOnOneDevice)
{
	const char* tmp = std::getenv("MOPT_TEST_TMP");
	ASSERT_NE(nullptr, tmp);
	AppDataRoot root(std::string(tmp) + "/uniqueid/");
	const lang::String first = getUniqueID();
	// Two empty ids would also compare equal, so the length is checked first.
	EXPECT_GT(first.length(), 0);
	EXPECT_STREQ(first.c_str(), getUniqueID().c_str());
}
