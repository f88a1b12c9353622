/*
 * Turns the locale variables of the environment into a list of language tags, most preferred first
 * and without duplicates. The variables are read through the lookup passed in.
 */
#include <pf/LocaleImpl.h>
#include <string>
#include <vector>

namespace pf
{

namespace
{

/** "en_GB.UTF-8@euro" gives "en-GB"; "C", "POSIX" and empty names give "". */
std::string languageTag(const std::string& name)
{
	std::string tag = name.substr(0, name.find_first_of(".@"));
	if (tag == "C" || tag == "POSIX")
		return std::string();
	for (char& c : tag)
		if (c == '_')
			c = '-';
	return tag;
}

void addUnique(std::vector<std::string>& list, const std::string& tag)
{
	if (tag.empty())
		return;
	for (const std::string& t : list)
		if (t == tag)
			return;
	list.push_back(tag);
}

} // namespace

lang::Array<lang::String> LocaleImpl::systemLanguages(EnvironmentLookup lookup)
{
	std::string locale;
	// The first variable that is set and not empty wins; the later ones are not consulted.
	for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
	{
		const char* value = lookup(name);
		if (value != nullptr && *value != 0)
		{
			locale = value;
			break;
		}
	}
	const std::string localeTag = languageTag(locale);

	std::vector<std::string> tags;
	const char* language = lookup("LANGUAGE");
	// LANGUAGE counts only when the locale names a language. With LANG "en_GB.UTF-8" and LANGUAGE
	// "de::en_GB" the result is "de", "en-GB": the empty piece and the repeated tag are dropped.
	if (language != nullptr && !localeTag.empty())
	{
		const std::string list(language);
		size_t start = 0;
		while (start <= list.size())
		{
			size_t end = list.find(':', start);
			if (end == std::string::npos)
				end = list.size();
			addUnique(tags, languageTag(list.substr(start, end - start)));
			start = end + 1;
		}
	}
	addUnique(tags, localeTag);

	lang::Array<lang::String> result;
	for (const std::string& t : tags)
		result.add(t.c_str());
	return result;
}

} // pf
