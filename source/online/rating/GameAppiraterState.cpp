/*
 * Keeps the rating record as text, one name=value line per field, and reads it back leniently.
 * load passes the file's text to parse, and save writes what format returns. Damaged or missing
 * input falls back to the constructor's values field by field, and an I/O exception becomes a
 * fresh record or a false result instead of reaching the caller.
 */
#include <online/rating/GameAppiraterState.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <lang/Debug.h>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>

const char* const GameAppiraterState::FILE_NAME = "ratingprompt.txt";

namespace
{

// More than any record holds; a longer file is read only this far.
const int MAX_FILE_BYTES = 4096;

// Accepts plain decimal digits only. The first-character test refuses the signs and leading spaces
// strtoll would take, the end test refuses "12x", and errno reveals overflow; out is untouched on
// failure.
bool parseCount(const std::string& text, int64_t& out)
{
	if (text.empty() || text[0] < '0' || text[0] > '9')
		return false;
	// strtoll sets errno on overflow but does not clear it on success, so an older error would
	// otherwise be mistaken for one here.
	errno = 0;
	char* end = nullptr;
	const long long value = std::strtoll(text.c_str(), &end, 10);
	if (errno != 0 || *end != 0)
		return false;
	out = value;
	return true;
}

// A line break inside the version would split its line in the saved text. The unsigned comparison
// keeps bytes from 0x80 up, such as those of UTF-8 letters.
std::string printable(const lang::String& text)
{
	std::string out = text.c_str();
	for (char& c : out)
		if ((unsigned char)c < 0x20 || c == 0x7f)
			c = ' ';
	return out;
}

} // namespace

GameAppiraterState::GameAppiraterState() :
	firstUseTime(0), uses(0), rated(false), declined(false), reminderRequestTime(0)
{
}

GameAppiraterState GameAppiraterState::startVersion(const lang::String& version, int64_t now)
{
	GameAppiraterState state;
	state.version = printable(version).c_str();
	state.firstUseTime = now;
	return state;
}

lang::String GameAppiraterState::format() const
{
	std::ostringstream out;
	out << "version=" << printable(version) << "\n"
		<< "firstUseTime=" << firstUseTime << "\n"
		<< "uses=" << uses << "\n"
		<< "rated=" << (rated ? 1 : 0) << "\n"
		<< "declined=" << (declined ? 1 : 0) << "\n"
		<< "reminderRequestTime=" << reminderRequestTime << "\n";
	return lang::String(out.str().c_str());
}

// When a name occurs twice, the last valid line wins.
GameAppiraterState GameAppiraterState::parse(const lang::String& text)
{
	GameAppiraterState state;
	std::istringstream in(text.c_str());
	std::string line;
	while (std::getline(in, line))
	{
		if (!line.empty() && line[line.size() - 1] == '\r')
			line.erase(line.size() - 1);
		// Splitting at the first equals sign lets a version contain one: "version=1=b" gives
		// "1=b".
		const size_t eq = line.find('=');
		if (eq == std::string::npos)
			continue;
		const std::string name = line.substr(0, eq);
		const std::string value = line.substr(eq + 1);
		int64_t number = 0;
		if (name == "version")
			state.version = value.c_str();
		else if (!parseCount(value, number))
			continue;
		else if (name == "firstUseTime")
			state.firstUseTime = number;
		else if (name == "uses")
			state.uses = number;
		else if (name == "rated")
			state.rated = number != 0;
		else if (name == "declined")
			state.declined = number != 0;
		else if (name == "reminderRequestTime")
			state.reminderRequestTime = number;
	}
	return state;
}

GameAppiraterState GameAppiraterState::load()
{
	try
	{
		io::AppDataInputStream in(FILE_NAME);
		std::string bytes;
		char buffer[512];
		int n;
		while (bytes.size() < size_t(MAX_FILE_BYTES) && (n = in.read(buffer, sizeof(buffer))) > 0)
			bytes.append(buffer, size_t(n));
		// The last read can overshoot the limit: 4000 bytes plus a full buffer of 512 make 4512,
		// cut here to 4096.
		if (bytes.size() > size_t(MAX_FILE_BYTES))
			bytes.resize(MAX_FILE_BYTES);
		// A zero byte would end the text early: read what precedes it.
		return parse(lang::String(bytes.c_str()));
	}
	catch (io::IOException&)
	{
		return GameAppiraterState();
	}
}

bool GameAppiraterState::save() const
{
	try
	{
		const lang::String text = format();
		io::AppDataOutputStream out(FILE_NAME);
		out.write(text.c_str(), text.length());
		out.close();
		return true;
	}
	catch (io::IOException&)
	{
		lang::Debug::printf("Unable to save the rating prompt's state\n");
		return false;
	}
}
