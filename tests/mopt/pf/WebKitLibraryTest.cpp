// WebKitGTK is opened when the first page view is made, not linked: the library that the build
// compiled against opens with every function the page view calls, and the program does not load
// it before then.
#include <pf/linux/WebKitLibrary.h>
#include <gtest/gtest.h>
#include <fstream>
#include <string>

namespace
{

bool libraryIsMapped(const std::string& name)
{
	std::ifstream maps("/proc/self/maps");
	for (std::string line; std::getline(maps, line);)
		if (line.find(name) != std::string::npos)
			return true;
	return false;
}

} // namespace

TEST(WebKitLibrary, OpensOnFirstUseWithEveryFunction)
{
	EXPECT_FALSE(libraryIsMapped("libwebkit2gtk")) << "linked into the program";
	const pf::WebKitLibrary* library = pf::WebKitLibrary::load();
	ASSERT_TRUE(library != nullptr);
	EXPECT_TRUE(libraryIsMapped("libwebkit2gtk"));
	EXPECT_EQ(library, pf::WebKitLibrary::load());
	// A function from each library below it works through its pointer.
	EXPECT_GT(library->g_get_monotonic_time(), 0);
	EXPECT_NE(0u, library->webkit_policy_error_quark());
	EXPECT_NE(0u, library->g_io_error_quark());
}
