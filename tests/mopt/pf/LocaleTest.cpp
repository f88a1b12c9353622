/*
 * Checks how the user's languages are found and named. The environment's locale variables give an
 * ordered list of language tags, and each tag is then mapped to the locale code the program uses.
 * The environment is passed in as a lookup function, so most cases run on a made-up one; the last
 * test goes through the real environment and both steps.
 */
#include <gtest/gtest.h>
#include <map>
#include <pf/Locale.h>
#include <pf/LocaleImpl.h>
#include <string>
#include <vector>

namespace
{

std::vector<std::string> strings(const lang::Array<lang::String>& a)
{
	std::vector<std::string> out;
	for (const lang::String& s : a)
		out.push_back(s.c_str());
	return out;
}

std::map<std::string, std::string> s_env;

// Answers as getenv does: null for a missing variable, an empty string for one set to nothing. The
// pointer holds until s_env is next assigned.
const char* lookup(const char* name)
{
	const auto it = s_env.find(name);
	return it == s_env.end() ? nullptr : it->second.c_str();
}

} // namespace

TEST(LocaleTest, LanguageTagsBecomeLocaleCodes)
{
	const struct
	{
		// A bare two-letter language is doubled into a region, so "FI" gives "fi_FI". The two
		// Chinese script tags are mapped only as whole tags: "zh-Hans-CN" just has its hyphens
		// replaced.
		const char* tag;
		const char* code;
	} cases[] = {
		{"en", "en_EN"},
		{"FI", "fi_FI"},
		{"fr", "fr_FR"},
		{"zh-Hans", "zh_CN"},
		{"zh-Hant", "zh_TW"},
		{"zh-Hans-CN", "zh_Hans_CN"},
		{"pt-PT", "pt_PT"},
		{"en-GB", "en_GB"},
		{"haw", "haw"},
		{"", ""},
	};
	for (const auto& c : cases)
		EXPECT_STREQ(c.code, pf::LocaleImpl::toLocaleCode(c.tag).c_str()) << c.tag;
}

TEST(LocaleTest, SystemLanguagesFollowTheEnvironmentInTheCLibrarysOrder)
{
	const struct
	{
		// LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value counts as unset.
		// LANGUAGE replaces the winner with its list, skipping empty entries, but is ignored when
		// the locale is C, POSIX or not set at all.
		std::map<std::string, std::string> env;
		std::vector<std::string> languages;
	} cases[] = {
		{{}, {}},
		{{{"LANG", "fi_FI.UTF-8"}}, {"fi-FI"}},
		{{{"LANG", "fi_FI.UTF-8"}, {"LC_MESSAGES", "de_DE@euro"}}, {"de-DE"}},
		{{{"LANG", "fi_FI"}, {"LC_MESSAGES", "de_DE"}, {"LC_ALL", "sv_SE.UTF-8"}}, {"sv-SE"}},
		{{{"LANG", "fi_FI"}, {"LC_ALL", ""}}, {"fi-FI"}},
		{{{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "fr:zh_CN::en_GB"}}, {"fr", "zh-CN", "en-GB"}},
		{{{"LANG", "C.UTF-8"}, {"LANGUAGE", "fr:de"}}, {}},
		{{{"LANG", "POSIX"}}, {}},
		{{{"LANGUAGE", "fr"}}, {}},
	};
	for (const auto& c : cases)
	{
		s_env = c.env;
		EXPECT_EQ(c.languages, strings(pf::LocaleImpl::systemLanguages(lookup)));
	}
}

TEST(LocaleTest, PreferredLanguagesAreMappedInOrder)
{
	const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
	std::map<std::string, std::string> saved;
	for (const char* n : names)
		if (const char* v = std::getenv(n))
			saved[n] = v;
	// A leftover LC_ALL or LC_MESSAGES would override the LANG set below.
	for (const char* n : names)
		unsetenv(n);
	setenv("LANG", "pt_PT.UTF-8", 1);
	setenv("LANGUAGE", "en:fr:zh-Hans:zh-Hant:pt_PT", 1);

	pf::Locale locale;
	EXPECT_EQ((std::vector<std::string>{"en_EN", "fr_FR", "zh_CN", "zh_TW", "pt_PT"}),
		strings(locale.getPreferedLanguages()));

	// Variables that were not set before must end up unset again, so all are removed before the
	// saved ones return.
	for (const char* n : names)
		unsetenv(n);
	for (const auto& kv : saved)
		setenv(kv.first.c_str(), kv.second.c_str(), 1);
}
