#ifndef TESTS_SUPPORT_SHELLQUOTED_H
#define TESTS_SUPPORT_SHELLQUOTED_H

#include <string>

namespace fixture
{

/**
 * The text as one word of a shell command line: in single quotes, each quote inside written as
 * '\'' (close, escaped quote, reopen). Paths go into the tests' command lines through this, so
 * that blanks, quotes or $ in the checkout's or the scratch folder's path reach the program as
 * they are.
 */
inline std::string shellQuoted(const std::string& text)
{
	std::string word = "'";
	for (char c : text)
	{
		if (c == '\'')
			word += "'\\''";
		else
			word += c;
	}
	return word + "'";
}

} // namespace fixture

#endif
