#ifndef IO_PROPERTYPARSER_H
#define IO_PROPERTYPARSER_H

#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace io
{

/**
 * Parses property text (lines of key '=' value, "--" comments) into pairs sorted by key,
 * and answers typed lookups. Keys are stored lower-cased; lookups compare exactly.
 * Of several pairs with the same key, a lookup always finds the first in the text.
 */
class PropertyParser : public lang::Object
{
public:
	struct Pair
	{
		lang::String key;
		lang::String value;
	};

	/** Parses text; name names the set in messages. io::IOException on a syntax error. */
	PropertyParser(const lang::String& text, const lang::String& name);

	/** Replaces the held pairs by those of text. */
	void reset(const lang::String& text, const lang::String& name);

	/** Sets out to the value's bytes and a NUL when key is present. */
	bool get(const char* key, lang::Array<char>& out) const;

	bool hasKey(const char* key) const;

	/** The value, valid until the next lookup or reset; null when absent. */
	const char* getString(const char* key) const;

	bool getBoolean(const char* key) const;
	int getInt(const char* key) const;
	float getFloat(const char* key) const;

	/** Number of pairs held. */
	int size() const;
	/** Pair i in key order. */
	const Pair& pair(int i) const;

private:
	lang::String m_text;
	int m_textLength;
	lang::String m_name;
	mutable lang::Array<char> m_buf;
	lang::Array<Pair> m_pairs;

	bool skipComments(int& pos, int& line) const;
	void parsePair(int& pos, int& line, lang::Array<char>& buf) const;
	void parseKey(int& pos, int& line, lang::Array<char>& buf) const;
	void parseValue(int& pos, int& line, lang::Array<char>& buf) const;
	void skipSpace(int& pos, int& line) const;
	/** Reads key's value as a number; false when it is not one. io::IOException when key is absent. */
	bool scanNumber(const char* key, double& value) const;
};

} // io

#endif
