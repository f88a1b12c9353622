/*
 * Expands a pattern such as "{0} of {1}" with up to four stored arguments. The buffer version
 * walks the pattern once, hands each placeholder to its Formattable and reports the size needed so
 * far, terminator included. The String version calls it with a stack buffer first and repeats with
 * larger heap blocks while that size shows a cut. Malformed placeholders throw a FormatException,
 * whose message is itself built by a Format.
 */
#include <lang/Format.h>
#include <lang/Character.h>
#include <lang/FormatException.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace lang
{

Format::Format() : m_argc(0) {}

Format::Format(const String& pattern) : m_pattern(pattern), m_argc(0) {}

Format::Format(const String& pattern, const Formattable& arg0) : m_pattern(pattern), m_argc(1) { m_args[0] = arg0; }

Format::Format(const String& pattern, const Formattable& arg0, const Formattable& arg1) : m_pattern(pattern), m_argc(2)
{
	m_args[0] = arg0;
	m_args[1] = arg1;
}

Format::Format(const String& pattern, const Formattable& arg0, const Formattable& arg1, const Formattable& arg2) :
	m_pattern(pattern), m_argc(3)
{
	m_args[0] = arg0;
	m_args[1] = arg1;
	m_args[2] = arg2;
}

Format::Format(const String& pattern, const Formattable& arg0, const Formattable& arg1, const Formattable& arg2,
	const Formattable& arg3) :
	m_pattern(pattern), m_argc(4)
{
	m_args[0] = arg0;
	m_args[1] = arg1;
	m_args[2] = arg2;
	m_args[3] = arg3;
}

namespace
{

[[noreturn]] void patternError(const char* message, const String& pattern, int position)
{
	// The bad pattern goes in as an argument, so its braces are copied as text and not parsed
	// again.
	throwError(FormatException(Format(message, pattern, position)));
}

} // namespace

int Format::format(char* buf, int size) const
{
	if (size < 1)
		return 1;
	const int length = m_pattern.length();
	if (length == 0)
	{
		buf[0] = 0;
		return 1;
	}

	const char* pattern = m_pattern.c_str();
	int out = 0;
	bool escaped = false;
	bool full = false;
	for (int i = 0; i < length;)
	{
		const char c = pattern[i];
		// A brace that is escaped or is the pattern's last character falls through and is copied
		// as text.
		if (c == '{' && !escaped && i + 1 < length)
		{
			int j = i + 1;
			while (j < length && pattern[j] != '}')
				++j;
			if (j >= length)
				patternError("Failed to format \"{0}\", '}' not found after {1}", m_pattern, i + 1);
			if (j == i + 1)
				patternError("Failed to format \"{0}\", argument index not found at {1}", m_pattern, i + 1);
			if (!Character::isDigit(static_cast<unsigned char>(pattern[i + 1])))
				patternError("Failed to format \"{0}\", digit expected at {1}", m_pattern, i + 1);
			// A single digit is read, so the index is 0 to 9 before the check against m_argc.
			const int index = pattern[i + 1] - '0';
			if (index >= m_argc)
				patternError("Failed to format \"{0}\", invalid argument index at {1}", m_pattern, i + 1);

			// For "{0,0.00}" at i = 0 the specification starts at 3, just after the comma; for
			// "{0}" it starts on the closing brace and is empty.
			const int specStart = (i + 2 < length && pattern[i + 2] == ',') ? i + 3 : i + 2;
			const int room = size - out > 0 ? size - out : 0;
			// The argument reports its full length even when room cuts it, so out may end up
			// beyond size.
			out += m_args[index].format(buf + out, room, m_pattern, specStart);
			i = j + 1;
		}
		else if (c == '\\' && !escaped)
		{
			// The next character is copied as it stands: \{ prints a brace and a doubled backslash
			// prints one.
			escaped = true;
			++i;
		}
		else
		{
			buf[out++] = c;
			escaped = false;
			++i;
		}
		if (out >= size)
		{
			full = true;
			break;
		}
	}

	// After a cut, out may lie outside the buffer, so the zero goes into the last byte instead.
	buf[full ? size - 1 : out] = 0;
	return out + 1;
}

String Format::format() const
{
	enum
	{
		LOCAL_SIZE = 512
	};
	char local[LOCAL_SIZE];
	int r = format(local, LOCAL_SIZE);
	if (r < LOCAL_SIZE)
		return String(local);

	// Too long for the local buffer: expand into larger zero-filled blocks until the whole
	// message fits (a cut expansion reports at least the size of the buffer it filled).
	int size = LOCAL_SIZE;
	for (;;)
	{
		// If the 512-byte try returned 2000, this asks for 2001 bytes, as doubling gives only
		// 1024. The 64-bit product keeps the doubling from overflowing.
		const int64_t want = static_cast<int64_t>(size) * 2 > r + 1 ? static_cast<int64_t>(size) * 2 : r + 1;
		size = want > INT_MAX ? INT_MAX : static_cast<int>(want);
		std::unique_ptr<char, void (*)(void*)> block(static_cast<char*>(calloc(static_cast<size_t>(size), 1)), free);
		if (!block)
			throw_OutOfMemoryException();
		r = format(block.get(), size);
		if (r < size || size == INT_MAX)
			return String(block.get());
	}
}

} // lang
