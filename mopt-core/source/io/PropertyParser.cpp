/*
 * Turns a text of key=value entries into string pairs sorted by key, and converts a value to
 * boolean, int or float only when it is asked for. reset() strips the comments, then walks the
 * text with one position and one line counter that the parse steps advance by reference. m_buf is
 * scratch space shared by parsing and the const lookups, so each getter overwrites what the one
 * before left there.
 */
#include <io/PropertyParser.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace io
{

namespace
{

// White space of the C locale; bytes of 0x80 and above never count.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char toLower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/**
 * Whether text is wholly one decimal number: an optional sign, digits with an optional
 * fraction (at least one digit in all), and an optional exponent (E, e, D or d, optional sign, digits).
 */
bool isWholeNumber(const char* s)
{
	if (*s == '+' || *s == '-')
		++s;
	int digits = 0;
	while (isDigit(*s))
		++s, ++digits;
	if (*s == '.')
	{
		++s;
		while (isDigit(*s))
			++s, ++digits;
	}
	// Refuses "", "+" and "." while "5." and ".5" pass.
	if (digits == 0)
		return false;
	if (*s == 'e' || *s == 'E' || *s == 'd' || *s == 'D')
	{
		++s;
		if (*s == '+' || *s == '-')
			++s;
		if (!isDigit(*s))
			return false;
		while (isDigit(*s))
			++s;
	}
	return *s == 0;
}

void appendByte(lang::Array<char>& buf, char c) { buf.add(c); }

bool keyLess(const PropertyParser::Pair& a, const PropertyParser::Pair& b) { return a.key < b.key; }

} // namespace

PropertyParser::PropertyParser(const lang::String& text, const lang::String& name) : m_textLength(0)
{
	reset(text, name);
}

void PropertyParser::reset(const lang::String& text, const lang::String& name)
{
	m_buf.resize(0);

	// Remove the comments: "--" up to the line end. The line end itself is kept, so a comment
	// never joins two lines and the syntax error counts the lines it shows.
	const char* src = text.c_str();
	const int length = text.length();
	for (int i = 0; i < length; ++i)
	{
		// Quotes have no special meaning, so "--" inside a value starts a comment as well:
		// "a=x--y" gives the value "x".
		if (src[i] == '-' && i + 1 < length && src[i + 1] == '-')
		{
			while (i < length && src[i] != '\n')
				++i;
			if (i < length)
				appendByte(m_buf, '\n');
			// i now stands on the line end, and the loop's own increment steps over it.
			continue;
		}
		appendByte(m_buf, src[i]);
	}
	appendByte(m_buf, 0);
	// Built from a zero-terminated buffer, so a zero byte inside the text ends it; the length is
	// therefore measured again on the result.
	m_text = lang::String(&m_buf[0]);
	m_textLength = m_text.length();

	m_name = name;
	m_buf.resize(0);
	m_pairs.resize(0);

	int pos = 0;
	int line = 1;
	while (skipComments(pos, line))
	{
		// Leaves the key and the value in m_buf, each with its terminator. "Size = 12" gives
		// "size", a zero, "12", a zero, so the value starts at 4 + 1 = 5.
		parsePair(pos, line, m_buf);
		Pair pair;
		pair.key = lang::String(&m_buf[0]);
		pair.value = lang::String(&m_buf[0] + pair.key.length() + 1);
		m_pairs.add(pair);
	}

	// A stable sort: of pairs with the same key, the first in the text always comes first.
	if (m_pairs.size() > 1)
		std::stable_sort(&m_pairs[0], &m_pairs[0] + m_pairs.size(), keyLess);
}

void PropertyParser::skipSpace(int& pos, int& line) const
{
	const char* text = m_text.c_str();
	while (pos < m_textLength && isSpace(text[pos]))
	{
		if (text[pos] == '\n')
			++line;
		++pos;
	}
}

// Comments are already gone by now, so this skips white space only and tells whether another pair
// follows.
bool PropertyParser::skipComments(int& pos, int& line) const
{
	skipSpace(pos, line);
	return pos < m_textLength && m_text.c_str()[pos] != 0;
}

void PropertyParser::parsePair(int& pos, int& line, lang::Array<char>& buf) const
{
	buf.resize(0);
	skipSpace(pos, line);
	parseKey(pos, line, buf);

	// White space here may include line ends, so the line reported below is where '=' was
	// expected, which can be lower than the key's own line.
	skipSpace(pos, line);
	const char* text = m_text.c_str();
	if (pos >= m_textLength || text[pos] != '=')
	{
		lang::throwError(IOException(lang::Format("Missing \"{0}=<value>\" on line {1} of property set \"{2}\":\n{3}",
			lang::String(&buf[0]), line, m_name, m_text)));
	}
	++pos;
	// Also passes line ends, so a value may begin on a line below its '='.
	skipSpace(pos, line);
	parseValue(pos, line, buf);
}

void PropertyParser::parseKey(int& pos, int& line, lang::Array<char>& buf) const
{
	const char* text = m_text.c_str();
	// Keys are stored in lower case, but get() compares the wanted key as given, so callers must
	// pass it in lower case.
	while (pos < m_textLength && text[pos] != 0 && !isSpace(text[pos]) && text[pos] != '=')
		appendByte(buf, toLower(text[pos++]));
	appendByte(buf, 0);
}

void PropertyParser::parseValue(int& pos, int& line, lang::Array<char>& buf) const
{
	const char* text = m_text.c_str();
	const int start = buf.size();
	while (pos < m_textLength && text[pos] != 0 && text[pos] != '\n' && text[pos] != ';')
		appendByte(buf, text[pos++]);
	// Trims trailing white space, including the '\r' of a CRLF line end, but never back past
	// start, where the key's part of the buffer ends.
	while (buf.size() > start && isSpace(buf[buf.size() - 1]))
		buf.resize(buf.size() - 1);
	appendByte(buf, 0);
}

bool PropertyParser::get(const char* key, lang::Array<char>& out) const
{
	// Lower bound in key order, then an exact comparison.
	const lang::String wanted(key);
	int lo = 0;
	int hi = m_pairs.size();
	while (lo < hi)
	{
		const int mid = lo + (hi - lo) / 2;
		if (m_pairs[mid].key < wanted)
			lo = mid + 1;
		else
			hi = mid;
	}
	// lo is now the first pair whose key is not less than the wanted one. As the sort is stable, a
	// repeated key yields its first value in the text.
	if (lo >= m_pairs.size() || !(m_pairs[lo].key == wanted))
		return false;

	const lang::String& value = m_pairs[lo].value;
	out.resize(value.length() + 1);
	memcpy(&out[0], value.c_str(), value.length() + 1);
	return true;
}

bool PropertyParser::hasKey(const char* key) const { return get(key, m_buf); }

// The pointer leads into m_buf, so it holds only until the next lookup or reset(); a caller that
// needs the text longer must copy it. A missing key gives null here, while the boolean and number
// getters throw.
const char* PropertyParser::getString(const char* key) const { return get(key, m_buf) ? &m_buf[0] : nullptr; }

bool PropertyParser::getBoolean(const char* key) const
{
	if (!get(key, m_buf))
		lang::throwError(IOException(lang::Format("Failed to parse boolean, no key {0} in \"{1}\"", key, m_name)));
	// Lowers the copy in m_buf, so "TRUE" matches and the stored pair keeps its case.
	for (int i = 0; i < m_buf.size() && m_buf[i] != 0; ++i)
		m_buf[i] = toLower(m_buf[i]);

	const char* value = &m_buf[0];
	static const char* const trueWords[] = {"enabled", "true", "1", "yes"};
	static const char* const falseWords[] = {"disabled", "false", "0", "no"};
	for (int i = 0; i < 4; ++i)
	{
		if (strcmp(value, trueWords[i]) == 0)
			return true;
		if (strcmp(value, falseWords[i]) == 0)
			return false;
	}
	lang::throwError(IOException(lang::Format("Failed to parse boolean {0} from \"{1}\"", key, m_name)));
}

// A missing key throws here, but a malformed number only returns false, so that each caller can
// name the type it wanted.
bool PropertyParser::scanNumber(const char* key, double& value) const
{
	if (!get(key, m_buf))
		lang::throwError(IOException(lang::Format("Failed to parse number, no key {0} in \"{1}\"", key, m_name)));
	// The whole value must be a number: "12px" is refused, not read as 12.
	if (!isWholeNumber(&m_buf[0]))
		return false;
	int error = 0;
	value = lang::String::scanDouble(&m_buf[0], nullptr, &error);
	return error == 0;
}

int PropertyParser::getInt(const char* key) const
{
	double value = 0.0;
	if (!scanNumber(key, value))
		lang::throwError(IOException(lang::Format("Failed to parse integer {0} from \"{1}\"", key, m_name)));
	// The range is checked before the cast, since converting an out-of-range double to int is
	// undefined. "1e3" gives 1000 and "2.0" gives 2, while "2.5" throws.
	if (!(value >= -2147483648.0 && value <= 2147483647.0) || std::floor(value) != value)
		lang::throwError(
			IOException(lang::Format("Failed to parse integer {0} from \"{1}\" (number is not integer)", key, m_name)));
	return (int)value;
}

float PropertyParser::getFloat(const char* key) const
{
	double value = 0.0;
	if (!scanNumber(key, value))
		lang::throwError(IOException(lang::Format("Failed to parse number {0} from \"{1}\"", key, m_name)));
	return (float)value;
}

int PropertyParser::size() const { return m_pairs.size(); }

// Indexes follow key order, not the order of the text, and i must lie from 0 to size() - 1.
const PropertyParser::Pair& PropertyParser::pair(int i) const { return m_pairs[i]; }

} // io
