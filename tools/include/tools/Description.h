#ifndef TOOLS_DESCRIPTION_H
#define TOOLS_DESCRIPTION_H

#include <string>
#include <vector>

namespace tools
{

/** One line of a text description: its tokens and where it stands, for error messages. */
struct DescriptionLine
{
	std::string file;
	int number = 0;
	/** Columns of leading blanks (a tab counts as one); tells nested lines from their owner. */
	int indent = 0;
	std::vector<std::string> tokens;

	const std::string& keyword() const { return tokens[0]; }
};

/**
 * The lines of a description that hold tokens. Tokens are separated by blanks. A "#" that
 * starts a line, or stands alone as a word, starts a comment (so "#ffcc00" is a token). A token
 * in double quotes may hold blanks, with the escapes \" \\ \n and \t, and so may a token in
 * braces ("{$w - 4}", kept with its braces). lang::Exception "<file>:<line>: ..." for an open
 * quote or brace, or an unknown escape.
 */
std::vector<DescriptionLine> parseDescription(const std::string& text, const std::string& file);

/** The description in a file, read through the engine's file stream. */
std::vector<DescriptionLine> readDescription(const std::string& path);

/** The text as one token of a description: in double quotes, with \" and \\ escaped. */
std::string quoteToken(const std::string& text);

/** A line that stands for a whole file, for mistakes that belong to no one line (line 1). */
DescriptionLine wholeFile(const std::string& file);

/** Throws lang::Exception "<file>:<line>: <message>". */
[[noreturn]] void failAt(const DescriptionLine& line, const std::string& message);

/** Fails unless the line holds between min and max tokens after its keyword. */
void expectArguments(const DescriptionLine& line, size_t min, size_t max, const char* form);

/** Token index as a whole number in [min, max]; fails naming what the number is for. */
int integerArgument(const DescriptionLine& line, size_t index, const char* what, int min, int max);

/** Token index as a finite number in [min, max]. */
double numberArgument(const DescriptionLine& line, size_t index, const char* what, double min, double max);

/** Parses a whole decimal number (with an optional sign); false for anything else or overflow. */
bool parseInteger(const std::string& token, long long& value);

/** Parses a finite decimal number; false for anything else. */
bool parseNumber(const std::string& token, double& value);

} // tools

#endif
