/*
 * Checks the three text rules the web view and launcher code relies on for URLs: which may be
 * opened, which origin one belongs to, and how percent escapes are decoded.
 */
#include <gtest/gtest.h>
#include <pf/UrlRules.h>

using pf::UrlRules;

TEST(UrlRulesTest, OnlyWebAndMailAddressesWithoutControlCharactersAreOpenable)
{
	const struct
	{
		// The scheme is compared without regard to case and must start the text. Control
		// characters, including 0x7f, are refused at any position, but a plain space is accepted.
		const char* url;
		bool openable;
	} cases[] = {
		{"http://example.com/", true},
		{"HTTPS://example.com/a?b=c", true},
		{"mailto:someone@example.com", true},
		{"file:///etc/passwd", false},
		{"javascript:alert(1)", false},
		{"js-call:update", false},
		{"ftp://example.com/", false},
		{"example.com", false},
		{"", false},
		{"-http://example.com", false},
		{"--help", false},
		{"http://example.com/\n--version", false},
		{"http://exa\tmple.com/", false},
		{"http://example.com/\x7f", false},
		{"http://example.com/a b", true},
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.openable, UrlRules::isOpenable(c.url)) << c.url;
}

TEST(UrlRulesTest, OriginIsSchemeAndAuthorityInLowerCase)
{
	const struct
	{
		// User name and password are dropped and the port is kept. Text without a scheme has an
		// empty origin.
		const char* url;
		const char* origin;
	} cases[] = {
		{"https://Example.COM/news?x=1", "https://example.com"},
		{"http://user:pw@example.com:8080/a", "http://example.com:8080"},
		{"HTTP://example.com", "http://example.com"},
		{"http://example.com#top", "http://example.com"},
		{"file:///home/news.html", "file://"},
		{"about:blank", "about:"},
		{"no scheme here", ""},
		{"", ""},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(c.origin, UrlRules::origin(c.url).c_str()) << c.url;
}

TEST(UrlRulesTest, PercentDecodingDecodesEscapesAndKeepsBrokenOnes)
{
	const struct
	{
		// Escapes become raw bytes, so %C3%A9 turns into the two bytes of one UTF-8 letter. An
		// escape cut short or with a non-hex digit stays as written.
		const char* text;
		const char* decoded;
	} cases[] = {
		{"show%20news", "show news"},
		{"caf%C3%A9", "caf\xC3\xA9"},
		{"100%", "100%"},
		{"%2", "%2"},
		{"%zz", "%zz"},
		{"a%2fb", "a/b"},
		{"", ""},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(c.decoded, UrlRules::percentDecode(c.text).c_str()) << c.text;
}
