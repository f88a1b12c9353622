/*
 * Turns the results into lines of text and back, and moves that text to and from the
 * application-data file. save writes what format makes; load passes what it reads to parse, which
 * drops bad lines singly so that the others survive. An IOException does not leave either: load
 * answers an empty store, save answers false.
 */
#include <online/leaderboards/linux/LocalGameStore.h>
#include <lang/Math.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <lang/Debug.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

const char* const LocalGameStore::FILE_NAME = "gameservice.txt";

namespace
{

// Far more than the game's few leaderboards and achievements need; a longer file is cut there.
const size_t MAX_FILE_BYTES = 1 << 20;

/** Spaces, control characters, '%' and bytes above 0x7e become %XX, so a name is one word. */
std::string escape(const std::string& name)
{
	std::string out;
	for (unsigned char c : name)
	{
		if (c <= 0x20 || c == '%' || c >= 0x7f)
		{
			char hex[4];
			std::snprintf(hex, sizeof(hex), "%%%02X", c);
			out += hex;
		}
		else
		{
			out += char(c);
		}
	}
	return out;
}

bool unescape(const std::string& word, std::string& out)
{
	out.clear();
	for (size_t i = 0; i < word.size(); ++i)
	{
		if (word[i] != '%')
		{
			out += word[i];
			continue;
		}
		// Two characters must follow the percent sign: "A%20B" gives "A B", while a word ending in
		// "%2" is refused.
		if (i + 2 >= word.size())
			return false;
		const int high = lang::Math::hexDigitValue(word[i + 1]);
		const int low = lang::Math::hexDigitValue(word[i + 2]);
		if (high < 0 || low < 0)
			return false;
		out += char(high * 16 + low);
		i += 2;
	}
	return !out.empty();
}

bool parseInteger(const std::string& text, int64_t& value)
{
	if (text.empty())
		return false;
	// strtoll reports overflow through errno, which it does not clear on success, so an old error
	// has to be wiped first.
	errno = 0;
	char* end = nullptr;
	const long long parsed = std::strtoll(text.c_str(), &end, 10);
	if (errno != 0 || *end != 0)
		return false;
	value = parsed;
	return true;
}

bool parsePercent(const std::string& text, double& value)
{
	if (text.empty())
		return false;
	char* end = nullptr;
	const double parsed = std::strtod(text.c_str(), &end);
	// strtod also accepts words such as "nan" and "inf", hence the finite check.
	if (*end != 0 || !std::isfinite(parsed) || parsed < 0 || parsed > 100)
		return false;
	value = parsed;
	return true;
}

} // namespace

std::string LocalGameStore::format() const
{
	std::ostringstream out;
	for (const auto& score : scores)
		out << "score " << escape(score.first) << " " << score.second << "\n";
	for (const auto& achievement : achievements)
	{
		char percent[32];
		// 17 significant digits are enough for a double to read back as exactly the same value.
		std::snprintf(percent, sizeof(percent), "%.17g", achievement.second);
		out << "achievement " << escape(achievement.first) << " " << percent << "\n";
	}
	return out.str();
}

LocalGameStore LocalGameStore::parse(const std::string& text)
{
	LocalGameStore store;
	std::istringstream in(text);
	std::string line;
	while (std::getline(in, line))
	{
		std::istringstream words(line);
		std::string kind, name, number, extra;
		// A line needs exactly three words; a fourth one makes it invalid.
		if (!(words >> kind >> name >> number) || (words >> extra))
			continue;
		std::string key;
		if (!unescape(name, key))
			continue;
		int64_t score = 0;
		double percent = 0;
		// insert leaves an existing entry alone: after "score a 5", a later "score a 9" changes
		// nothing.
		if (kind == "score" && parseInteger(number, score))
			store.scores.insert(std::make_pair(key, score));
		else if (kind == "achievement" && parsePercent(number, percent))
			store.achievements.insert(std::make_pair(key, percent));
	}
	return store;
}

LocalGameStore LocalGameStore::load()
{
	try
	{
		io::AppDataInputStream in(FILE_NAME);
		std::string bytes;
		char buffer[4096];
		int n;
		while (bytes.size() < MAX_FILE_BYTES && (n = in.read(buffer, sizeof(buffer))) > 0)
			bytes.append(buffer, size_t(n));
		// After short reads the last one can pass the limit by up to 4095 bytes, which are cut
		// here.
		if (bytes.size() > MAX_FILE_BYTES)
			bytes.resize(MAX_FILE_BYTES);
		return parse(bytes);
	}
	catch (const io::IOException&)
	{
		return LocalGameStore();
	}
}

bool LocalGameStore::save() const
{
	try
	{
		const std::string text = format();
		io::AppDataOutputStream out(FILE_NAME);
		out.write(text.data(), int(text.size()));
		// Closed inside the try, so that an IOException from closing also counts as a failed save.
		out.close();
		return true;
	}
	catch (const io::IOException&)
	{
		lang::Debug::printf("Unable to save the local leaderboards and achievements\n");
		return false;
	}
}
