#ifndef LANG_STRING_H
#define LANG_STRING_H

#include <cstdint>

namespace lang
{

class Converter;
template <class T>
class Array;

/**
 * Byte string holding UTF-8, always NUL-terminated. Up to 15 bytes live in an inline buffer;
 * beyond that a heap block is used. Growth takes the larger of the need and 1.5 times the old
 * capacity; the capacity never shrinks and a string never moves back inline. Copied deeply.
 */
class String
{
public:
	/** Capacity of the inline buffer, not counting the terminator. */
	enum
	{
		INLINE_CAPACITY = 15
	};

	String();
	/** The bytes up to the NUL; a null pointer gives the empty string. */
	String(const char* s);
	String(const String& other);
	/** Takes other's bytes (and heap block); other is left as a new empty string. */
	String(String&& other) noexcept;
	/** The UTF-8 form of the size bytes at data, read in the converter's encoding. */
	String(const void* data, int size, const Converter& encoding);
	~String();

	String& operator=(const String& other);
	/**
	 * Takes other's bytes without ever lowering the capacity: they are copied into this string's
	 * own storage when they fit (other is then left empty, keeping its storage); otherwise other's
	 * larger heap block is taken, this string's own block freed, and other left as a new empty
	 * string.
	 */
	String& operator=(String&& other) noexcept;
	String& operator=(const char* s);

	/** The bytes, NUL-terminated. */
	const char* c_str() const { return m_capacity > INLINE_CAPACITY ? m_data.m_ptr : m_data.m_buf; }
	/** Number of bytes, terminator not counted. */
	int length() const { return m_size; }
	/** Number of bytes that fit without growing. */
	int capacity() const { return m_capacity; }
	char charAt(int index) const { return c_str()[index]; }
	char operator[](int index) const { return c_str()[index]; }

	/** Cuts the text, or grows it filling the new bytes with NULs (below 0 counts as 0). */
	void resize(int n);

	/** First position at or after from where s occurs, or -1. */
	int indexOf(const String& s, int from = 0) const;

	/** Copies bytes [begin, end) to dst without a terminator (the range is clipped to the string). */
	void getChars(int begin, int end, char* dst) const;

	/** Copies at most size-1 bytes to buf and terminates them. */
	void get(char* buf, int size) const;

	/** Becomes the part of s from pos of at most n bytes; s may be this string. */
	String& assign(const String& s, int pos = 0, unsigned n = ~0u);
	/** Becomes the n bytes at s; s may point into this string. */
	String& assign(const char* s, unsigned n);
	/** As above, for an int count (which would otherwise be ambiguous); below 0 counts as 0. */
	String& assign(const char* s, int n) { return assign(s, n > 0 ? static_cast<unsigned>(n) : 0u); }

	/** Appends the part of s from pos of at most n bytes; s may be this string. */
	String& append(const String& s, int pos = 0, unsigned n = ~0u);

	/** Splits at each occurrence of separator (defined beside lang::Array). */
	Array<String> split(const String& separator) const;

	/** Copy with ASCII letters mapped; bytes of 128 and above unchanged. */
	String toUpperCase() const;
	String toLowerCase() const;

	/** Copy with every byte from turned into to. */
	String replace(char from, char to) const;

	/**
	 * Writes the text, decoded as UTF-8, in the given encoding to dst (at most size bytes, no
	 * terminator). Returns the byte count of the whole encoded text, which may exceed size.
	 */
	int getBytes(void* dst, int size, const Converter& encoding) const;

	/**
	 * Writes the text as UTF-16LE units to buf (size units including a 0 terminator).
	 * Returns the number of units written before the terminator.
	 */
	int getUTF16(uint16_t* buf, int size) const;

	/** The string from 0-terminated UTF-16LE units. */
	static String fromUTF16(const uint16_t* s);

	/**
	 * Reads one white-space-delimited token of s into buf (at most size-1 bytes and a NUL).
	 * end, when given, receives the position after the token. Returns the bytes copied.
	 */
	static int scanString(const char* s, char* buf, int size, const char** end);

	/**
	 * Reads a decimal number. end (optional) receives where scanning stopped, error (optional)
	 * receives 0 or an error code (623: '.' without digits, 648: exponent without digits).
	 */
	static double scanDouble(const char* s, const char** end, int* error);

	friend bool operator==(const String& a, const String& b);
	friend bool operator<(const String& a, const String& b);

private:
	union Data
	{
		char m_buf[INLINE_CAPACITY + 1];
		char* m_ptr;
	};

	Data m_data;
	int m_size;
	int m_capacity;

	char* buffer() { return m_capacity > INLINE_CAPACITY ? m_data.m_ptr : m_data.m_buf; }
	/** Makes room for n bytes (plus terminator), keeping the current bytes. */
	void reserve(int n);
};

bool operator==(const String& a, const String& b);
inline bool operator!=(const String& a, const String& b) { return !(a == b); }
/** Bytes of the common length compared unsigned; on a tie the shorter comes first. */
bool operator<(const String& a, const String& b);
inline bool operator>(const String& a, const String& b) { return b < a; }
inline bool operator<=(const String& a, const String& b) { return !(b < a); }
inline bool operator>=(const String& a, const String& b) { return !(a < b); }

/** A copy of a with b appended. */
String operator+(const String& a, const String& b);

} // lang

#endif
