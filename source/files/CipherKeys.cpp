/*
 * Turns hexadecimal text into pairs of 32-byte keys and holds the one pair in force for the whole
 * process. That pair starts as the defaults on first use, and set overwrites it in place, so a
 * reference obtained earlier from current shows the new keys too.
 */
#include <files/CipherKeys.h>
#include <lang/Math.h>

namespace
{

// The build's key values. Changing either makes the files enciphered with the old value
// unreadable (shipped files under the data key, saved files under the persistent-file key).
const char* s_defaultDataKey = "a60870ff26fb82e2363636130118205b03e888f49ad68b20286e4694bfd84305";
const char* s_defaultPersistentKey = "3a05f37a7dfc3f9e5bfad819e5c8d41a519163807b6627b8355ad08c90cc80b2";

bool parseKey(const lang::String& hex, lang::Array<unsigned char>& key)
{
	// The exact length, 64 digits, keeps the index 2 * i + 1 inside the text below.
	if (hex.length() != 2 * CipherKeys::KEY_BYTES)
		return false;
	lang::Array<unsigned char> bytes;
	bytes.resize(CipherKeys::KEY_BYTES);
	for (int i = 0; i < CipherKeys::KEY_BYTES; ++i)
	{
		const int high = lang::Math::hexDigitValue(hex.c_str()[2 * i]);
		const int low = lang::Math::hexDigitValue(hex.c_str()[2 * i + 1]);
		if (high < 0 || low < 0)
			return false;
		// The first digit of a pair is the high half: "1f" gives 1 * 16 + 15 = 31.
		bytes[i] = (unsigned char)(high * 16 + low);
	}
	key = bytes;
	return true;
}

CipherKeys& installedKeys()
{
	static CipherKeys keys = CipherKeys::defaults();
	return keys;
}

} // namespace

const CipherKeys& CipherKeys::current() { return installedKeys(); }

void CipherKeys::set(const CipherKeys& keys) { installedKeys() = keys; }

CipherKeys CipherKeys::defaults()
{
	CipherKeys keys;
	fromHex(s_defaultDataKey, s_defaultPersistentKey, keys);
	return keys;
}

bool CipherKeys::fromHex(const lang::String& dataKeyHex, const lang::String& persistentKeyHex, CipherKeys& keys)
{
	// Both keys go into a local pair first, so a bad second key cannot leave the caller's pair
	// half replaced.
	CipherKeys parsed;
	if (!parseKey(dataKeyHex, parsed.dataKey) || !parseKey(persistentKeyHex, parsed.persistentKey))
		return false;
	keys = parsed;
	return true;
}
