#ifndef TESTS_DOCS_REFERENCETEXT_H
#define TESTS_DOCS_REFERENCETEXT_H

// The scripting reference's text and the calls of script functions in the program's sources, for
// the tests that hold the reference and the program to each other.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace reference
{

inline const std::string& sourceDir()
{
	static const std::string dir = MOPT_SOURCE_DIR;
	return dir;
}

inline std::string contentsOf(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/** docs/scripting.md. */
inline std::string text() { return contentsOf(sourceDir() + "/docs/scripting.md"); }

/** The lines of the "## " section of the reference with that heading (up to the next "## "). */
inline std::vector<std::string> sectionLines(const std::string& heading)
{
	std::vector<std::string> lines;
	std::istringstream in(text());
	bool inside = false;
	for (std::string line; std::getline(in, line);)
	{
		if (line.compare(0, 3, "## ") == 0)
			inside = line.substr(3) == heading;
		else if (inside)
			lines.push_back(line);
	}
	return lines;
}

/** A call of a script function by native code: the names its first argument may give, and how many arguments follow. */
struct CallSite
{
	std::set<std::string> names;
	int arguments;
	std::string file;
};

/**
 * Every call(...) of the game's and the engine's sources whose first argument holds string
 * literals (a choice like call(active ? "gameResumed" : "gamePaused") gives both names).
 */
inline std::vector<CallSite> nativeCallSites()
{
	std::vector<CallSite> sites;
	const std::regex literal("\"([A-Za-z_][A-Za-z0-9_]*)\"");
	for (const char* folder : {"source", "mopt"})
	{
		for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir() + "/" + folder))
		{
			const std::string extension = entry.path().extension().string();
			if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
				continue;
			const std::string text = contentsOf(entry.path().string());
			for (size_t at = text.find("call("); at != std::string::npos; at = text.find("call(", at + 5))
			{
				// A member call: ".call(" or "->call(" or a bare "call(" (not lua_call, pcall, ...).
				const char before = at > 0 ? text[at - 1] : ' ';
				if (std::isalnum(static_cast<unsigned char>(before)) || before == '_')
					continue;
				// The arguments at depth 0, split at their commas (quoted text skipped).
				std::vector<std::string> arguments(1);
				int depth = 0;
				for (size_t end = at + 5; end < text.size(); ++end)
				{
					const char c = text[end];
					if (c == '"')
					{
						const size_t close = text.find('"', end + 1);
						if (close == std::string::npos)
							break;
						arguments.back() += text.substr(end, close - end + 1);
						end = close;
						continue;
					}
					if (c == ')' && depth == 0)
						break;
					if (c == ',' && depth == 0)
					{
						arguments.emplace_back();
						continue;
					}
					if (c == '(')
						++depth;
					else if (c == ')')
						--depth;
					arguments.back() += c;
				}
				CallSite site{{}, int(arguments.size()) - 1, entry.path().string()};
				for (std::sregex_iterator m(arguments[0].begin(), arguments[0].end(), literal), none; m != none; ++m)
					site.names.insert((*m)[1].str());
				if (!site.names.empty())
					sites.push_back(site);
			}
		}
	}
	return sites;
}

} // reference

#endif
