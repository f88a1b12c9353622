/*
 * Stores text as counted bytes with a closing zero, inline while the capacity is INLINE_CAPACITY
 * and in an owned heap block above that. Changes that lengthen the text go through reserve, which
 * may move the bytes, so pointers from buffer() or c_str() must be fetched again afterwards.
 * Conversions treat the stored bytes as UTF-8 and pass through code points, one character at a
 * time. Lengths and positions count bytes, not characters.
 */
#include <lang/String.h>
#include <lang/Character.h>
#include <lang/UTFConverter.h>
#include <cstring>

namespace lang
{

String::String() : m_size(0), m_capacity(INLINE_CAPACITY) { m_data.m_buf[0] = 0; }

String::String(const char* s) : String()
{
	// A null pointer gives the empty string.
	if (s)
		assign(s, static_cast<unsigned>(strlen(s)));
}

String::String(const String& other) : String() { assign(other.c_str(), static_cast<unsigned>(other.m_size)); }

String::String(String&& other) noexcept : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity)
{
	// Both objects now hold the same storage bits; without this reset both destructors would
	// delete the same heap block.
	other.m_size = 0;
	other.m_capacity = INLINE_CAPACITY;
	other.m_data.m_buf[0] = 0;
}

String::~String()
{
	// The capacity alone tells whether m_ptr or the inline buffer is live, so the two must change
	// together.
	if (m_capacity > INLINE_CAPACITY)
		delete[] m_data.m_ptr;
}

// The count ~0u means "up to the end", because partLength clips it to what is there.
String& String::operator=(const String& other) { return assign(other, 0, ~0u); }

String& String::operator=(String&& other) noexcept
{
	if (this == &other)
		return *this;
	if (other.m_size <= m_capacity)
	{
		// The text fits the own block (or inline buffer), which is kept: the capacity never
		// decreases. Other keeps its storage, emptied.
		memcpy(buffer(), other.c_str(), static_cast<size_t>(other.m_size) + 1);
		m_size = other.m_size;
		other.m_size = 0;
		other.buffer()[0] = 0;
		return *this;
	}
	// The text does not fit, so other's block is a larger heap block: take it.
	if (m_capacity > INLINE_CAPACITY)
		delete[] m_data.m_ptr;
	m_data = other.m_data;
	m_size = other.m_size;
	m_capacity = other.m_capacity;
	other.m_size = 0;
	other.m_capacity = INLINE_CAPACITY;
	other.m_data.m_buf[0] = 0;
	return *this;
}

String& String::operator=(const char* s) { return assign(s ? s : "", s ? static_cast<unsigned>(strlen(s)) : 0u); }

void String::reserve(int n)
{
	if (n <= m_capacity)
		return;
	// Growing by half keeps repeated appends cheap: from capacity 100, a request for 120 gives
	// 150, and one for 400 gives exactly 400.
	int cap = m_capacity + m_capacity / 2;
	if (cap < n)
		cap = n;
	// The capacity leaves out the closing zero, hence the extra byte.
	char* block = new char[static_cast<size_t>(cap) + 1];
	memcpy(block, c_str(), static_cast<size_t>(m_size) + 1);
	if (m_capacity > INLINE_CAPACITY)
		delete[] m_data.m_ptr;
	m_data.m_ptr = block;
	m_capacity = cap;
}

void String::resize(int n)
{
	if (n < 0)
		n = 0;
	// Added bytes are zeroed; shrinking keeps the storage and just moves the terminator.
	if (n > m_size)
	{
		reserve(n);
		memset(buffer() + m_size, 0, static_cast<size_t>(n - m_size));
	}
	m_size = n;
	buffer()[n] = 0;
}

int String::indexOf(const String& s, int from) const
{
	if (from < 0)
		from = 0;
	const int n = s.m_size;
	// An empty s is never found. An s longer than the text makes m_size - n negative, which from,
	// already at least 0, exceeds.
	if (m_size == 0 || n == 0 || from > m_size - n)
		return -1;
	const char* text = c_str();
	const char* pat = s.c_str();
	for (int p = from; p <= m_size - n; ++p)
	{
		if (memcmp(text + p, pat, static_cast<size_t>(n)) == 0)
			return p;
	}
	return -1;
}

void String::getChars(int begin, int end, char* dst) const
{
	if (begin < 0)
		begin = 0;
	if (end > m_size)
		end = m_size;
	if (end <= begin)
		return;
	// No terminator is written; dst must hold the clipped range.
	memcpy(dst, c_str() + begin, static_cast<size_t>(end - begin));
}

void String::get(char* buf, int size) const
{
	if (size < 1)
		return;
	int n = m_size < size - 1 ? m_size : size - 1;
	memcpy(buf, c_str(), static_cast<size_t>(n));
	buf[n] = 0;
}

// The byte count of s's part from pos of at most n bytes; pos outside s is clipped.
static unsigned partLength(int length, int& pos, unsigned n)
{
	if (pos < 0)
		pos = 0;
	if (pos > length)
		pos = length;
	// pos is clipped in place, so callers copy from the corrected position. Length 10, pos 7 and n
	// = ~0u give 3.
	unsigned rest = static_cast<unsigned>(length - pos);
	return rest < n ? rest : n;
}

String& String::assign(const String& s, int pos, unsigned n)
{
	const unsigned count = partLength(s.m_size, pos, n);
	if (&s == this)
	{
		// Taking a part of itself needs no growth, but source and target may overlap, hence
		// memmove.
		char* buf = buffer();
		memmove(buf, buf + pos, count);
		m_size = static_cast<int>(count);
		buf[m_size] = 0;
		return *this;
	}
	// With the size at 0, reserve carries over a single byte rather than text about to be
	// overwritten.
	m_size = 0;
	reserve(static_cast<int>(count));
	char* buf = buffer();
	memcpy(buf, s.c_str() + pos, count);
	m_size = static_cast<int>(count);
	buf[m_size] = 0;
	return *this;
}

String& String::assign(const char* s, unsigned n)
{
	const char* own = c_str();
	// When s points into this text, reserve could free the block it lies in, so the overlap-proof
	// version takes over. The range includes the terminator, which stands for an empty tail.
	if (s >= own && s <= own + m_size)
		return assign(*this, static_cast<int>(s - own), n);
	m_size = 0;
	reserve(static_cast<int>(n));
	char* buf = buffer();
	memcpy(buf, s, n);
	m_size = static_cast<int>(n);
	buf[m_size] = 0;
	return *this;
}

String& String::append(const String& s, int pos, unsigned n)
{
	const unsigned count = partLength(s.m_size, pos, n);
	if (count == 0)
		return *this;
	const int oldSize = m_size;
	reserve(oldSize + static_cast<int>(count));
	// s may be this string: its bytes are read after growing, from the (possibly new) block.
	char* buf = buffer();
	memmove(buf + oldSize, s.c_str() + pos, count);
	m_size = oldSize + static_cast<int>(count);
	buf[m_size] = 0;
	return *this;
}

String String::toUpperCase() const
{
	String r(*this);
	char* buf = r.buffer();
	for (int i = 0; i < m_size; ++i)
	{
		// Only ASCII letters change; the bytes of multi-byte UTF-8 characters lie outside this
		// range.
		if (buf[i] >= 'a' && buf[i] <= 'z')
			buf[i] = static_cast<char>(buf[i] - 'a' + 'A');
	}
	return r;
}

String String::toLowerCase() const
{
	String r(*this);
	char* buf = r.buffer();
	for (int i = 0; i < m_size; ++i)
	{
		if (buf[i] >= 'A' && buf[i] <= 'Z')
			buf[i] = static_cast<char>(buf[i] - 'A' + 'a');
	}
	return r;
}

String String::replace(char from, char to) const
{
	String r(*this);
	char* buf = r.buffer();
	for (int i = 0; i < m_size; ++i)
	{
		if (buf[i] == from)
			buf[i] = to;
	}
	return r;
}

bool operator==(const String& a, const String& b)
{
	// Sizes are compared first and memcmp does not stop at zero bytes, so embedded zeros count.
	return a.m_size == b.m_size && memcmp(a.c_str(), b.c_str(), static_cast<size_t>(a.m_size)) == 0;
}

bool operator<(const String& a, const String& b)
{
	const int common = a.m_size < b.m_size ? a.m_size : b.m_size;
	const int c = memcmp(a.c_str(), b.c_str(), static_cast<size_t>(common));
	if (c != 0)
		return c < 0;
	// With equal common bytes the shorter text sorts first: "ab" before "abc".
	return a.m_size < b.m_size;
}

String operator+(const String& a, const String& b)
{
	String r(a);
	r.append(b);
	return r;
}

// --- Encodings -------------------------------------------------------------

String::String(const void* data, int size, const Converter& encoding) : String()
{
	const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
	const uint8_t* src = static_cast<const uint8_t*>(data);
	if (!src || size <= 0)
		return;
	const uint8_t* srcEnd = src + size;

	// Measure first so that the string allocates once.
	int total = 0;
	for (int p = 0; p < size;)
	{
		int used = 0;
		int cp = 0;
		if (!encoding.decode(src + p, srcEnd, &used, &cp) || used <= 0)
		{
			++p; // undecodable bytes are skipped one at a time
			continue;
		}
		p += used;
		uint8_t tmp[8];
		int written = 0;
		if (utf8.encode(tmp, tmp + sizeof(tmp), &written, cp))
			total += written;
	}
	if (total <= 0)
		return;
	// Sets the length and the closing zero, so the second pass only fills in bytes.
	resize(total);

	char* out = buffer();
	char* outEnd = out + total;
	int offset = 0;
	// This pass must skip and accept exactly what the measuring pass did, or the bytes would not
	// match total.
	for (int p = 0; p < size;)
	{
		int used = 0;
		int cp = 0;
		if (!encoding.decode(src + p, srcEnd, &used, &cp) || used <= 0)
		{
			++p;
			continue;
		}
		p += used;
		int written = 0;
		if (utf8.encode(out + offset, outEnd, &written, cp))
			offset += written;
	}
}

int String::getBytes(void* dst, int size, const Converter& encoding) const
{
	if (m_size == 0)
		return 0;
	const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
	const uint8_t* src = reinterpret_cast<const uint8_t*>(c_str());
	const uint8_t* srcEnd = src + m_size;
	uint8_t* out = static_cast<uint8_t*>(dst);

	int total = 0;
	for (int p = 0; p < m_size;)
	{
		int used = 0;
		int cp = 0;
		if (!utf8.decode(src + p, srcEnd, &used, &cp) || used <= 0)
		{
			++p;
			continue;
		}
		p += used;
		uint8_t tmp[8];
		int written = 0;
		// Characters the target encoding cannot express are left out.
		if (!encoding.encode(tmp, tmp + sizeof(tmp), &written, cp))
			continue;
		for (int i = 0; i < written; ++i)
		{
			// Bytes beyond size are counted but not stored, so the result is the full length
			// needed, and a size of 0 just measures.
			if (total + i < size)
				out[total + i] = tmp[i];
		}
		total += written;
	}
	return total;
}

int String::getUTF16(uint16_t* buf, int size) const
{
	if (size < 1)
		return 0;
	const UTFConverter utf16(UTFConverter::ENCODING_UTF16);
	// The count can exceed the buffer: 10 units with size 4 are cut to 3, and the zero goes into
	// buf[3].
	int n = getBytes(buf, size * 2, utf16) / 2;
	if (n >= size)
		n = size - 1;
	buf[n] = 0;
	return n;
}

String String::fromUTF16(const uint16_t* s)
{
	int n = 0;
	// s must be non-null and end with a zero unit.
	while (s[n])
		++n;
	return String(s, n * 2, UTFConverter(UTFConverter::ENCODING_UTF16));
}

// --- Scanners --------------------------------------------------------------

int String::scanString(const char* s, char* buf, int size, const char** end)
{
	while (Character::isSpace(static_cast<unsigned char>(*s)))
		++s;
	const char* token = s;
	while (*s && !Character::isSpace(static_cast<unsigned char>(*s)))
		++s;
	// The end lies after the whole token even when the copy is cut: "alpha beta" with size 4
	// stores "alp", returns 3 and stops at the space.
	if (end)
		*end = s;
	if (size < 1)
		return 0;
	int n = static_cast<int>(s - token);
	if (n > size - 1)
		n = size - 1;
	memcpy(buf, token, static_cast<size_t>(n));
	buf[n] = 0;
	return n;
}

} // lang
