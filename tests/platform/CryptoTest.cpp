// AES-256-CBC with PKCS7 padding and a zero IV through OpenSSL's EVP interface.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

namespace
{

// Passes one whole message through the cipher in either direction. A failed step is reported as a
// test failure and gives an empty result.
std::vector<unsigned char> aes256cbc(bool encrypt, const unsigned char* key, const std::vector<unsigned char>& in)
{
	const unsigned char iv[16] = {};
	EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
	// Padding adds between 1 and 16 bytes, so one spare block is always enough.
	std::vector<unsigned char> out(in.size() + 16);
	int n = 0, tail = 0;
	// The chain stops at the first failure, a null context included. The final call writes behind
	// the n bytes already produced: it adds the padding when encrypting, and checks and strips it
	// when decrypting.
	bool ok = ctx && EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
		EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1 &&
		EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
	EVP_CIPHER_CTX_free(ctx);
	EXPECT_TRUE(ok);
	out.resize(ok ? size_t(n + tail) : 0);
	return out;
}

} // namespace

TEST(Crypto, Aes256CbcRoundTripsWithPkcs7Padding)
{
	unsigned char key[32];
	for (int i = 0; i < 32; ++i)
		key[i] = static_cast<unsigned char>(i);

	// The standard AES-256 example block: with a zero IV the first CBC block is the plain cipher.
	std::vector<unsigned char> block = {
		0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
	const std::vector<unsigned char> known = {
		0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf, 0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
	std::vector<unsigned char> sealed = aes256cbc(true, key, block);
	// A full block still gets padding, a whole block of it, hence 32 bytes.
	ASSERT_EQ(sealed.size(), 32u);
	EXPECT_EQ(std::vector<unsigned char>(sealed.begin(), sealed.begin() + 16), known);

	const struct
	{
		// The sealed size is (plain / 16 + 1) * 16: 15 gives 16, 16 gives 32, and 1000 gives 63 *
		// 16 = 1008.
		size_t plain, sealed;
	} sizes[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {1000, 1008}};
	for (const auto& s : sizes)
	{
		std::vector<unsigned char> plain(s.plain);
		for (size_t i = 0; i < plain.size(); ++i)
			plain[i] = static_cast<unsigned char>(i * 31 + 7);
		std::vector<unsigned char> c = aes256cbc(true, key, plain);
		EXPECT_EQ(c.size(), s.sealed) << s.plain;
		EXPECT_EQ(aes256cbc(false, key, c), plain) << s.plain;
	}
}
