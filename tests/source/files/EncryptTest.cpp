#include "ByteArrays.h"
#include <files/encrypt.h>
#include <gtest/gtest.h>

namespace
{

lang::Array<unsigned char> countingKey(int n)
{
	lang::Array<unsigned char> key;
	for (int i = 0; i < n; ++i)
		key.add((unsigned char)i);
	return key;
}

} // namespace

// Expected ciphertexts come from `openssl enc -aes-256-cbc -K <key> -iv 0...0`.
TEST(Encrypt, MatchesAes256CbcWithZeroVector)
{
	struct Case
	{
		lang::Array<unsigned char> key;
		std::string plain;
		std::string cipherHex;
	};
	const Case cases[] = {
		{countingKey(32), "hello", "91684487c34c3456eb4e901cef884a1e"},
		{countingKey(32), "0123456789abcdef", "d8c95758e3353e530fa52bd10e73b9864f6ba30222074c4d477c3f294f12a82f"},
		// A short key counts as padded with zero bytes.
		{bytesOf("abc"), "", "cc9fdf9d978be26122af77080e2aa6cb"},
	};
	for (const Case& c : cases)
	{
		lang::Array<unsigned char> out;
		ASSERT_TRUE(encrypt(c.key, bytesOf(c.plain), out));
		EXPECT_EQ(c.cipherHex, hexOf(out)) << c.plain;
		lang::Array<unsigned char> back;
		ASSERT_TRUE(decrypt(c.key, out, back));
		EXPECT_EQ(c.plain, textOf(back));
	}
}

TEST(Encrypt, EveryLengthRoundTripsInWholeBlocksWithOneBlockOfPadding)
{
	const lang::Array<unsigned char> key = countingKey(32);
	std::string plain;
	for (int n = 0; n <= 70; ++n)
	{
		lang::Array<unsigned char> cipher, back;
		ASSERT_TRUE(encrypt(key, bytesOf(plain), cipher));
		EXPECT_EQ(16 * (n / 16 + 1), cipher.size()) << n;
		ASSERT_TRUE(decrypt(key, cipher, back));
		EXPECT_EQ(plain, textOf(back));
		plain += char('a' + n % 26);
	}
}

TEST(Encrypt, OnlyTheFirst32KeyBytesCountAndShortKeysArePaddedWithZero)
{
	lang::Array<unsigned char> shortKey = bytesOf("key"), padded = shortKey;
	padded.resize(32, 0);
	lang::Array<unsigned char> longKey = countingKey(40), first32 = countingKey(32);
	const lang::Array<unsigned char> data = bytesOf("some save text");
	lang::Array<unsigned char> a, b;
	ASSERT_TRUE(encrypt(shortKey, data, a));
	ASSERT_TRUE(encrypt(padded, data, b));
	EXPECT_EQ(hexOf(a), hexOf(b));
	ASSERT_TRUE(encrypt(longKey, data, a));
	ASSERT_TRUE(encrypt(first32, data, b));
	EXPECT_EQ(hexOf(a), hexOf(b));
}

TEST(Decrypt, FailsOnPartialBlocksAndBadPadding)
{
	const lang::Array<unsigned char> key = countingKey(32);
	lang::Array<unsigned char> out;
	EXPECT_FALSE(decrypt(key, bytesOf(std::string(17, 'x')), out));
	EXPECT_FALSE(decrypt(key, bytesOf(""), out));
	// The enciphered form of "hello" with its last byte changed no longer ends in valid padding.
	lang::Array<unsigned char> cipher;
	ASSERT_TRUE(encrypt(key, bytesOf("hello"), cipher));
	cipher[15] ^= 0x01;
	lang::Array<unsigned char> changed;
	EXPECT_TRUE(!decrypt(key, cipher, changed) || textOf(changed) != "hello");
}

TEST(Decrypt, KeyDifferingInOneByteNeverGivesThePlaintext)
{
	const lang::Array<unsigned char> key = countingKey(32);
	const std::string plain = "settings = { audioEnabled = true }";
	lang::Array<unsigned char> cipher;
	ASSERT_TRUE(encrypt(key, bytesOf(plain), cipher));
	for (int i = 0; i < 32; ++i)
	{
		lang::Array<unsigned char> other = key, out;
		other[i] ^= 0x80;
		EXPECT_TRUE(!decrypt(other, cipher, out) || textOf(out) != plain) << i;
	}
}
