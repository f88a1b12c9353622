/*
 * Splits line-based description text into DescriptionLine records of file, line number, indent and
 * tokens, and offers the checks that callers apply to those tokens. parseDescription cuts the text
 * at line breaks and hands each line to tokensOf; a line without tokens is dropped, so the lines
 * it returns have at least a keyword as token 0. The argument helpers then read the tokens after
 * it by index. Syntax and argument errors end in failAtLine, which throws with the file and line
 * number in front of the message.
 */
#include <tools/Description.h>
#include <tools/Files.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools
{

namespace
{

// The carriage return counts as a blank, so a line that ends in "\r\n" gives the same tokens as
// one that ends in "\n".
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

[[noreturn]] void failAtLine(const std::string& file, int number, const std::string& message)
{
	lang::throwError(lang::Exception(
		lang::Format("{0}:{1}: {2}", lang::String(file.c_str()), number, lang::String(message.c_str()))));
}

/**
 * A "#" starts a comment at the start of a line, or as a word of its own; "#c0ffee" in the middle
 * of a line is a token (a colour).
 */
bool startsComment(const std::string& text, size_t i, bool lineStart)
{
	// In "color #fff # white" the first "#" is followed by "f" and stays a token, while the second
	// is followed by a blank and ends the line.
	return text[i] == '#' && (lineStart || i + 1 == text.size() || isBlank(text[i + 1]));
}

/** The tokens of one line of text (without its line break). */
std::vector<std::string> tokensOf(const std::string& text, const std::string& file, int number)
{
	std::vector<std::string> tokens;
	size_t i = 0;
	for (;;)
	{
		while (i < text.size() && isBlank(text[i]))
			++i;
		// As long as no token has been found this is still the start of the line, so an indented
		// "#" opens a comment whatever follows it.
		if (i == text.size() || startsComment(text, i, tokens.empty()))
			break;
		std::string token;
		if (text[i] == '"')
		{
			++i;
			for (;;)
			{
				if (i == text.size())
					failAtLine(file, number, "the quoted text has no closing quote");
				const char c = text[i++];
				if (c == '"')
					break;
				if (c != '\\')
				{
					token += c;
					continue;
				}
				// A backslash as the last character has nothing to escape, so the line is reported
				// as unclosed.
				if (i == text.size())
					failAtLine(file, number, "the quoted text has no closing quote");
				const char e = text[i++];
				switch (e)
				{
				case '"': token += '"'; break;
				case '\\': token += '\\'; break;
				case 'n': token += '\n'; break;
				case 't': token += '\t'; break;
				default: failAtLine(file, number, std::string("unknown escape \\") + e + " in quoted text");
				}
			}
			if (i < text.size() && !isBlank(text[i]))
				failAtLine(file, number, "a quoted text must be followed by a blank");
		}
		else if (text[i] == '{')
		{
			// An expression in braces is one token, blanks and all.
			const size_t close = text.find('}', i);
			// The first "}" closes the token, so braces do not nest. The token keeps both braces:
			// with the "{" at 4 and the "}" at 10 it is 7 characters long.
			if (close == std::string::npos)
				failAtLine(file, number, "the { has no closing }");
			token = text.substr(i, close + 1 - i);
			i = close + 1;
			if (i < text.size() && !isBlank(text[i]))
				failAtLine(file, number, "a } must be followed by a blank");
		}
		else
		{
			// Outside quotes a backslash is an ordinary character, and so is a "#" inside the
			// word.
			while (i < text.size() && !isBlank(text[i]))
			{
				if (text[i] == '"')
					failAtLine(file, number, "a quote inside a word; quote the whole token");
				token += text[i++];
			}
		}
		// An empty token is kept too: "" in quotes is an argument and has to be counted as one.
		tokens.push_back(token);
	}
	return tokens;
}

std::string numberText(double v)
{
	// "%g" gives at most six significant digits, as in "-1.79769e+308", so 32 bytes are enough for
	// any double.
	char buf[32];
	std::snprintf(buf, sizeof(buf), "%g", v);
	return buf;
}

} // namespace

std::vector<DescriptionLine> parseDescription(const std::string& text, const std::string& file)
{
	std::vector<DescriptionLine> lines;
	size_t start = 0;
	int number = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, end - start);
		// Blank and comment lines are counted as well, so that the number in a message is the one
		// an editor shows.
		++number;
		start = end + 1;

		DescriptionLine parsed;
		parsed.file = file;
		parsed.number = number;
		// Each blank counts as one, a tab included.
		parsed.indent = 0;
		while (size_t(parsed.indent) < line.size() && isBlank(line[size_t(parsed.indent)]))
			++parsed.indent;
		parsed.tokens = tokensOf(line, file, number);
		if (!parsed.tokens.empty())
			lines.push_back(parsed);
	}
	return lines;
}

std::vector<DescriptionLine> readDescription(const std::string& path) { return parseDescription(readFile(path), path); }

// The reverse of the quoted branch in tokensOf: what it returns reads back as one token with the
// same text. A line break inside the text becomes "\n" in letters, so the token stays on one line.
std::string quoteToken(const std::string& text)
{
	std::string out = "\"";
	for (char c : text)
	{
		if (c == '"' || c == '\\')
			out += '\\';
		if (c == '\n')
			out += "\\n";
		else if (c == '\t')
			out += "\\t";
		else
			out += c;
	}
	return out + "\"";
}

// Gives failAt a position for mistakes that belong to no single line. The result has no tokens.
DescriptionLine wholeFile(const std::string& file)
{
	DescriptionLine line;
	line.file = file;
	line.number = 1;
	line.indent = 0;
	return line;
}

void failAt(const DescriptionLine& line, const std::string& message) { failAtLine(line.file, line.number, message); }

// min and max count the arguments without the keyword: "face a.ttf" has two tokens and one
// argument. The line needs at least its keyword, as the subtraction is unsigned.
void expectArguments(const DescriptionLine& line, size_t min, size_t max, const char* form)
{
	const size_t count = line.tokens.size() - 1;
	if (count < min || count > max)
		failAt(line, std::string("expected: ") + form);
}

// Leaves value alone unless the whole token is a number that fits. errno is cleared first because
// strtoll sets it on overflow but does not reset it on success. A token like "12px" stops before
// its end and is refused, and a quoted " 12" is refused by its first character, since strtoll
// would skip the blank.
bool parseInteger(const std::string& token, long long& value)
{
	if (token.empty())
		return false;
	char* end = nullptr;
	errno = 0;
	const long long v = std::strtoll(token.c_str(), &end, 10);
	if (errno != 0 || end == token.c_str() || *end != 0 || isBlank(token[0]))
		return false;
	value = v;
	return true;
}

bool parseNumber(const std::string& token, double& value)
{
	if (token.empty())
		return false;
	for (char c : token)
	{
		// Decimal notation only: no hexadecimal floats, no "inf" or "nan".
		if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
			return false;
	}
	// The filter above still lets "1e" or "--1" through; those fail because strtod does not reach
	// the end. "1e999" overflows to infinity and is caught by isfinite.
	char* end = nullptr;
	const double v = std::strtod(token.c_str(), &end);
	if (end == token.c_str() || *end != 0 || !std::isfinite(v))
		return false;
	value = v;
	return true;
}

// Both limits are inclusive. The range is tested on the long long, so the final cast to int loses
// nothing.
int integerArgument(const DescriptionLine& line, size_t index, const char* what, int min, int max)
{
	long long value = 0;
	if (index >= line.tokens.size())
		failAt(line, std::string("missing ") + what);
	if (!parseInteger(line.tokens[index], value) || value < min || value > max)
		failAt(line,
			std::string(what) + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
				", not \"" + line.tokens[index] + "\"");
	return int(value);
}

double numberArgument(const DescriptionLine& line, size_t index, const char* what, double min, double max)
{
	double value = 0;
	if (index >= line.tokens.size())
		failAt(line, std::string("missing ") + what);
	if (!parseNumber(line.tokens[index], value) || value < min || value > max)
		failAt(line,
			std::string(what) + " must be a number from " + numberText(min) + " to " + numberText(max) + ", not \"" +
				line.tokens[index] + "\"");
	return value;
}

} // tools
