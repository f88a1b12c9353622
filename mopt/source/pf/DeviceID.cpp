/*
 * Turns the device's unique identifier into URL-safe base64 text, encoded from a buffer that
 * begins with the identifier's SHA-1 digest.
 */
#include <lang/Array.h>
#include <pf/DeviceID.h>
#include <pf/DeviceIDImpl.h>
#include <openssl/sha.h>

namespace pf
{

// URL-safe, so the text can travel in addresses and file names unchanged.
const char* base64Codes = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

DeviceID::DeviceID() : m_impl(new DeviceIDImpl) {}

DeviceID::~DeviceID() {}

lang::String DeviceID::getDeviceIDHash() { return DeviceIDImpl::hashIdentifier(DeviceIDImpl::uniqueIdentifier()); }

lang::String DeviceIDImpl::hashIdentifier(const lang::String& identifier)
{
	const int n = identifier.length();
	// Rounded up to a multiple of three, so the loop below reads whole groups and needs no padding
	// symbols: 4 becomes 6.
	const int m = (n + 2) / 3 * 3;
	lang::Array<unsigned char> buffer;
	// SHA1 writes SHA_DIGEST_LENGTH bytes however short the input is, so the buffer must hold at
	// least that many.
	buffer.resize(m < SHA_DIGEST_LENGTH ? SHA_DIGEST_LENGTH : m, 0);
	SHA1(reinterpret_cast<const unsigned char*>(identifier.c_str()), size_t(n), &buffer[0]);

	lang::Array<char> symbols;
	symbols.resize(m / 3 * 4);
	for (int i = 0, o = 0; i < m; i += 3, o += 4)
	{
		// Three bytes become four six-bit indices: 0x00, 0x10, 0x83 give 0, 1, 2, 3, written as
		// "ABCD".
		const unsigned char b0 = buffer[i], b1 = buffer[i + 1], b2 = buffer[i + 2];
		symbols[o] = base64Codes[b0 >> 2];
		symbols[o + 1] = base64Codes[((b0 & 3) << 4) | (b1 >> 4)];
		symbols[o + 2] = base64Codes[((b1 & 15) << 2) | (b2 >> 6)];
		symbols[o + 3] = base64Codes[b2 & 63];
	}
	lang::String result;
	if (symbols.size() > 0)
		result.assign(&symbols[0], symbols.size());
	return result;
}

} // pf
