#include "ByteArrays.h"
#include <files/CipherKeys.h>
#include <gtest/gtest.h>

namespace
{

const std::string s_hexA = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
const std::string s_hexB(64, 'f');

} // namespace

TEST(CipherKeys, DefaultsAreTwoDistinct32ByteKeysAndInForceUntilReplaced)
{
	const CipherKeys defaults = CipherKeys::defaults();
	EXPECT_EQ(32, defaults.dataKey.size());
	EXPECT_EQ(32, defaults.persistentKey.size());
	EXPECT_NE(hexOf(defaults.dataKey), hexOf(defaults.persistentKey));
	EXPECT_EQ(hexOf(defaults.dataKey), hexOf(CipherKeys::current().dataKey));

	CipherKeys other;
	ASSERT_TRUE(CipherKeys::fromHex(s_hexA.c_str(), s_hexB.c_str(), other));
	CipherKeys::set(other);
	EXPECT_EQ("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", hexOf(CipherKeys::current().dataKey));
	EXPECT_EQ(s_hexB, hexOf(CipherKeys::current().persistentKey));
	CipherKeys::set(defaults);
}

TEST(CipherKeys, FromHexRefusesWrongLengthsAndCharacters)
{
	const std::string bad[] = {"", s_hexA.substr(0, 62), s_hexA + "00", "g" + s_hexA.substr(1), " " + s_hexA.substr(1)};
	for (const std::string& text : bad)
	{
		CipherKeys keys = CipherKeys::defaults();
		EXPECT_FALSE(CipherKeys::fromHex(text.c_str(), s_hexB.c_str(), keys)) << text;
		EXPECT_FALSE(CipherKeys::fromHex(s_hexB.c_str(), text.c_str(), keys)) << text;
		EXPECT_EQ(hexOf(CipherKeys::defaults().dataKey), hexOf(keys.dataKey));
	}
}
