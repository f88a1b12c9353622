/*
 * Answers questions about URLs from their text alone: the scheme, whether the system may be asked
 * to open them, and the origin of a page. These all rest on schemeLength, which finds the leading
 * scheme; results are lower-cased so that they can be compared directly. percentDecode is
 * independent of the rest.
 */
#include <pf/UrlRules.h>
#include <lang/Math.h>
#include <cctype>
#include <string>

namespace pf
{

namespace
{

std::string lower(const std::string& s)
{
	std::string out(s);
	for (char& c : out)
		c = char(std::tolower(static_cast<unsigned char>(c)));
	return out;
}

/** Length of the scheme (without ':'), or 0 when the text does not start with one. */
size_t schemeLength(const std::string& s)
{
	if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
		return 0;
	for (size_t i = 1; i < s.size(); ++i)
	{
		const unsigned char c = static_cast<unsigned char>(s[i]);
		if (c == ':')
			return i;
		if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
			return 0;
	}
	return 0;
}

} // namespace

lang::String UrlRules::scheme(const lang::String& url)
{
	const std::string s(url.c_str(), size_t(url.length()));
	return lower(s.substr(0, schemeLength(s))).c_str();
}

bool UrlRules::isOpenable(const lang::String& url)
{
	const char* s = url.c_str();
	for (int i = 0; i < url.length(); ++i)
	{
		const unsigned char c = static_cast<unsigned char>(s[i]);
		if (c < 0x20 || c == 0x7f)
			return false;
	}
	if (url.length() == 0 || s[0] == '-')
		return false;
	const lang::String sch = scheme(url);
	return sch == "http" || sch == "https" || sch == "mailto";
}

lang::String UrlRules::origin(const lang::String& url)
{
	const std::string s(url.c_str(), size_t(url.length()));
	const size_t n = schemeLength(s);
	if (n == 0)
		return lang::String();
	std::string out = lower(s.substr(0, n)) + ":";
	// n is the index of the colon, so n + 1 is at most the length and compare cannot throw. An
	// address without "//" keeps only its scheme: "mailto:me" gives "mailto:".
	if (s.compare(n + 1, 2, "//") != 0)
		return out.c_str();
	const size_t start = n + 3;
	const size_t end = s.find_first_of("/?#", start);
	std::string authority = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
	const size_t at = authority.rfind('@');
	if (at != std::string::npos)
		authority.erase(0, at + 1);
	return (out + "//" + lower(authority)).c_str();
}

lang::String UrlRules::percentDecode(const lang::String& text)
{
	const char* s = text.c_str();
	const int n = text.length();
	std::string out;
	out.reserve(size_t(n));
	for (int i = 0; i < n; ++i)
	{
		if (s[i] == '%')
		{
			// A digit past the end counts as invalid, so a cut-off escape such as "%4" is copied
			// unchanged, while "%41" becomes 4 * 16 + 1 = 65, 'A'.
			const int hi = i + 1 < n ? lang::Math::hexDigitValue(s[i + 1]) : -1;
			const int lo = i + 2 < n ? lang::Math::hexDigitValue(s[i + 2]) : -1;
			if (hi >= 0 && lo >= 0)
			{
				out.push_back(char(hi * 16 + lo));
				i += 2;
				continue;
			}
		}
		out.push_back(s[i]);
	}
	lang::String result;
	// Passed with its length, because a decoded "%00" puts a zero byte inside the text.
	result.assign(out.data(), int(out.size()));
	return result;
}

} // pf
