/*
 * Checks how an installation identifier becomes the device hash: SHA-1 of the text, written into a
 * zeroed buffer, then as many bytes as the identifier has, rounded up to a multiple of three,
 * encoded as Base64 with two symbols changed. The expected values come from OpenSSL's own digest
 * and encoder. The last test runs the whole path, from the identifier stored in the app-data
 * folder to the hash.
 */
#include <gtest/gtest.h>
#include <io/AppDataOutputStream.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <pf/DeviceID.h>
#include <pf/DeviceIDImpl.h>
#include <pf/linux/InstallIdentifier.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using pf::DeviceIDImpl;

namespace
{

/** The standard Base64 of bytes, turned into this program's alphabet (the last two symbols differ). */
std::string referenceEncoding(const unsigned char* bytes, int n)
{
	// EVP_EncodeBlock also writes a closing NUL that its result does not count, hence the extra
	// byte here and the resize after the call.
	std::string out(size_t(4 * ((n + 2) / 3) + 1), '\0');
	const int len = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&out[0]), bytes, n);
	out.resize(size_t(len));
	for (char& c : out)
		c = c == '+' ? '-' : c == '/' ? '_' : c;
	return out;
}

std::string identifierOfLength(int n)
{
	std::string s;
	// Stepping by 7 modulo 16 visits all sixteen digits before repeating, so neighbouring
	// characters differ.
	for (int i = 0; i < n; ++i)
		s.push_back("0123456789abcdef"[(i * 7) & 15]);
	return s;
}

} // namespace

TEST(DeviceIDTest, KnownAnswerForAShortIdentifierEncodesTheDigestsFirstBytes)
{
	// SHA-1("abc") begins a9 99 3e: three bytes, four symbols.
	EXPECT_STREQ("qZk-", DeviceIDImpl::hashIdentifier("abc").c_str());
	// No identifier bytes means no encoded bytes, so the result is empty rather than the digest of
	// an empty text.
	EXPECT_STREQ("", DeviceIDImpl::hashIdentifier("").c_str());
}

TEST(DeviceIDTest, LengthFollowsTheIdentifierRoundedUpToThreeBytes)
{
	const struct
	{
		// For example, 20 bytes round up to 21 and give 28 symbols, while 43 round up to 45 and
		// give 60.
		int identifierLength;
		int symbols;
	} cases[] = {{1, 4}, {2, 4}, {19, 28}, {20, 28}, {21, 28}, {40, 56}, {41, 56}, {42, 56}, {43, 60}};
	for (const auto& c : cases)
		EXPECT_EQ(c.symbols, DeviceIDImpl::hashIdentifier(identifierOfLength(c.identifierLength).c_str()).length())
			<< c.identifierLength;
}

TEST(DeviceIDTest, BitLayoutIsBase64OfTheZeroFilledDigestBuffer)
{
	for (int n : {5, 20, 40, 43})
	{
		const std::string id = identifierOfLength(n);
		unsigned char buffer[64] = {0};
		SHA1(reinterpret_cast<const unsigned char*>(id.data()), id.size(), buffer);
		// A multiple of three keeps '=' padding out of the reference. From n = 20 on, m exceeds
		// the 20 digest bytes and takes in zeros from the buffer.
		const int m = (n + 2) / 3 * 3;
		EXPECT_EQ(referenceEncoding(buffer, m), DeviceIDImpl::hashIdentifier(id.c_str()).c_str()) << n;
	}
	// A 40-byte identifier: symbols 28 to 56 encode only the zero padding.
	const std::string hash = DeviceIDImpl::hashIdentifier(identifierOfLength(40).c_str()).c_str();
	// The digest's 160 bits fill 26 symbols and four bits of the 27th, which leaves 56 - 27 = 29
	// symbols of zeros.
	EXPECT_EQ(std::string(29, pf::base64Codes[0]), hash.substr(27));
}

TEST(DeviceIDTest, DeviceHashIsTheHashOfThisInstallationsIdentifier)
{
	// The identifier is kept inside the app-data folder, whether its path ends in '/' or not.
	const std::string folder = std::string(std::getenv("MOPT_TEST_TMP")) + "/pf-deviceid";
	for (const std::string& root : {folder + "/", folder})
	{
		SCOPED_TRACE(root);
		::mkdir(folder.c_str(), 0700);
		// Both passes use the same file, so it is removed to make each one create a new
		// identifier.
		unlink((folder + "/" + pf::InstallIdentifier::FILE_NAME).c_str());
		const lang::String savedRoot = io::AppDataOutputStream::rootPath();
		io::AppDataOutputStream::setRootPath(root.c_str());

		pf::DeviceID device;
		const lang::String first = device.getDeviceIDHash();
		EXPECT_EQ(56, first.length());
		EXPECT_EQ(first, device.getDeviceIDHash());
		std::ifstream in(folder + "/" + pf::InstallIdentifier::FILE_NAME);
		std::stringstream stored;
		stored << in.rdbuf();
		// Hashing the file's whole content gives the same result, so the identifier is stored
		// without a line end or other extra bytes.
		EXPECT_EQ(first, DeviceIDImpl::hashIdentifier(stored.str().c_str()));

		io::AppDataOutputStream::setRootPath(savedRoot);
	}
}
