/*
 * Checks how the exception classes relate, how they are thrown and how they carry their message. A
 * Format holds a pattern with its arguments, an exception is built from it, and the text is
 * produced when getMessage().format() is called. The runtime tests throw through lang::throwError
 * or a helper function and catch by the class itself or by a base, while the family tree is
 * checked when the test is compiled.
 */
#include <gr/GraphicsException.h>
#include <io/DataCorruptedException.h>
#include <io/FileNotFoundException.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/FormatException.h>
#include <lang/OutOfMemoryException.h>
#include <lang/ThreadInterruptedException.h>
#include <lua/LuaException.h>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

using lang::Format;

namespace
{

// Copies the formatted text into a std::string, so the result does not depend on the exception or
// on the formatted string living on.
std::string message(const lang::Throwable& t) { return t.getMessage().format().c_str(); }

} // namespace

TEST(ThrowableTest, ThrowErrorThrowsByClassWithMessage)
{
	try
	{
		lang::throwError(io::FileNotFoundException(Format("Failed to open {0}", "save.lua")));
		// Reached only if throwError returns. An exception that is no IOException passes the
		// handler below and fails the test as well.
		FAIL();
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Failed to open save.lua", message(e));
	}
}

TEST(ThrowableTest, FamilyTree)
{
	static_assert(std::is_base_of<lang::Throwable, lang::Exception>::value, "");
	static_assert(std::is_base_of<lang::Exception, io::IOException>::value, "");
	static_assert(std::is_base_of<io::IOException, io::FileNotFoundException>::value, "");
	static_assert(std::is_base_of<io::IOException, io::DataCorruptedException>::value, "");
	static_assert(std::is_base_of<lang::Exception, gr::GraphicsException>::value, "");
	static_assert(std::is_base_of<lang::Exception, lua::LuaException>::value, "");
	static_assert(std::is_base_of<lang::Exception, lang::FormatException>::value, "");
	static_assert(std::is_base_of<lang::Exception, lang::OutOfMemoryException>::value, "");
	static_assert(std::is_base_of<lang::Exception, lang::ThreadInterruptedException>::value, "");
	// With no virtual functions, a handler for a base class cannot find the real class through
	// typeid or dynamic_cast; code that needs it must catch the derived type.
	static_assert(!std::is_polymorphic<lua::LuaException>::value, "exceptions have no virtual operations");
	static_assert(sizeof(io::DataCorruptedException) == sizeof(lang::Throwable), "no fields beyond the message");

	// The three throws are caught one or two levels up, which works only if throwError throws the
	// class it was given.
	EXPECT_THROW(lang::throwError(gr::GraphicsException(Format("x"))), lang::Exception);
	EXPECT_THROW(lang::throwError(lua::LuaException(Format("x"))), lang::Throwable);
	EXPECT_THROW(lang::throwError(io::DataCorruptedException(Format("FileBundle corrupted"))), io::IOException);
}

TEST(ThrowableTest, OutOfMemoryHasEmptyMessage)
{
	try
	{
		lang::throw_OutOfMemoryException();
	}
	catch (const lang::OutOfMemoryException& e)
	{
		EXPECT_EQ("", message(e));
		EXPECT_EQ(0, e.getMessage().argumentCount());
	}
}

TEST(ThrowableTest, MalformedPatternFailsAtConstruction)
{
	// The pattern asks for a second argument, {1}, and only {0} exists. The FormatException leaves
	// this expression, before any text is asked for.
	EXPECT_THROW(io::IOException(Format("Failed to open {1}", "a")), lang::FormatException);
	EXPECT_NO_THROW(lang::Exception(Format("{"))); // a '{' at the end is literal
}

TEST(ThrowableTest, ShowExceptionDialogPrintsToStandardOutput)
{
	// The long name checks that the output is not cut to a fixed size.
	const std::string longName(700, 'n');
	lang::Exception e(Format("Failed to open {0}", longName.c_str()));
	testing::internal::CaptureStdout();
	e.showExceptionDialog();
	EXPECT_EQ("EXCEPTION: Failed to open " + longName + "\n", testing::internal::GetCapturedStdout());
}

TEST(ThrowableTest, CopiesOwnTheirMessage)
{
	lang::Exception* original = new lang::Exception(Format("code {0}", 7));
	lang::Exception copy(*original);
	// The original goes first, so the copy can pass only if its pattern and argument do not lie in
	// the deleted object.
	delete original;
	EXPECT_EQ("code 7", message(copy));
}
