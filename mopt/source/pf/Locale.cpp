/*
 * Lists the preferred languages found through the environment, each turned into a locale code.
 */
#include <pf/Locale.h>
#include <pf/LocaleImpl.h>
#include <cstdlib>

namespace pf
{

Locale::Locale() : m_impl(new LocaleImpl) {}

Locale::~Locale() {}

lang::Array<lang::String> Locale::getPreferedLanguages()
{
	const lang::Array<lang::String> languages =
		LocaleImpl::systemLanguages([](const char* name) -> const char* { return std::getenv(name); });
	lang::Array<lang::String> codes;
	for (const lang::String& language : languages)
		codes.add(LocaleImpl::toLocaleCode(language));
	return codes;
}

lang::String LocaleImpl::toLocaleCode(const lang::String& language)
{
	// A bare language doubles as its own region: "de" becomes "de_DE".
	if (language.length() == 2)
		return language.toLowerCase() + "_" + language.toUpperCase();
	const lang::String code = language.replace('-', '_');
	// Compared after the hyphen is replaced, so "zh-Hans" and "zh_Hans" both match. Other codes
	// only change their separator: "pt-BR" becomes "pt_BR".
	if (code == "zh_Hans")
		return "zh_CN";
	if (code == "zh_Hant")
		return "zh_TW";
	return code;
}

} // pf
