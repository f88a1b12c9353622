/*
 * Maps file names to windows, each an offset and a size, inside larger bundle files. parseIndex()
 * reads a text index, cuts it into tokens and hands each group of four to addFile(); the getters
 * then look names up through descriptor(), which throws for an unknown one. The bundle files
 * themselves are not opened here.
 */
#include <io/FileBundle.h>
#include <io/DataCorruptedException.h>
#include <io/FileInputStream.h>
#include <io/PathName.h>
#include <lang/Array.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/Integer.h>

namespace io
{

namespace
{

bool isIndexSeparator(char c) { return c == ',' || c == '\n'; }

/** Cuts the NUL-terminated text in place into tokens; runs of separators count as one. */
class Tokenizer
{
public:
	explicit Tokenizer(char* text) : m_p(text) {}

	/** The next token, or null at the end of the text. */
	const char* next()
	{
		while (*m_p != 0 && isIndexSeparator(*m_p))
			++m_p;
		if (*m_p == 0)
			return nullptr;
		const char* token = m_p;
		while (*m_p != 0 && !isIndexSeparator(*m_p))
			++m_p;
		// Ends the token by overwriting its separator and steps past it. The final zero is not
		// stepped over, so further calls keep returning null.
		if (*m_p != 0)
			*m_p++ = 0;
		return token;
	}

private:
	char* m_p;
};

[[noreturn]] void throwCorrupted() { lang::throwError(DataCorruptedException(lang::Format("FileBundle corrupted"))); }

} // namespace

FileBundle::FileBundle() {}

FileBundle::~FileBundle() {}

void FileBundle::parseIndex(const lang::String& indexFile, const lang::String& baseFolder)
{
	lang::Array<char> text;
	{
		FileInputStream in(indexFile);
		const int n = in.available();
		// The extra byte holds the terminator that the tokenizer relies on to stop.
		text.resize(n + 1, 0);
		in.read(&text[0], n);
		text[n] = 0;
	}

	Tokenizer tokens(&text[0]);
	const char* token = tokens.next();
	if (token == nullptr)
		throwCorrupted();

	// One record is bundle, name, offset, size: "all.bin,a.png,16,200" places a.png at byte 16 of
	// all.bin. Both paths are taken relative to baseFolder. The text may end only between records;
	// records added before a corrupted one stay in the map.
	while (token != nullptr)
	{
		const lang::String bundle = pathInFolder(baseFolder, token);
		if ((token = tokens.next()) == nullptr)
			throwCorrupted();
		const lang::String key = pathInFolder(baseFolder, token);
		if ((token = tokens.next()) == nullptr)
			throwCorrupted();
		const int offset = lang::Integer::parse(token);
		if ((token = tokens.next()) == nullptr)
			throwCorrupted();
		const int size = lang::Integer::parse(token);
		// A window must lie at or after the start of its bundle file and cannot be negative.
		if (offset < 0 || size < 0)
			throwCorrupted();
		token = tokens.next();
		addFile(key, bundle, offset, size);
	}
}

void FileBundle::addFile(const lang::String& name, const lang::String& bundle, int offset, int size)
{
	// A name that is already present gets the new window, so the last entry wins, also across
	// several parseIndex() calls.
	m_files[name] = FileDescriptor(bundle, offset, size);
}

bool FileBundle::containsFile(const lang::String& name) const { return m_files.containsKey(name); }

const FileDescriptor& FileBundle::descriptor(const lang::String& name) const
{
	if (!m_files.containsKey(name))
		lang::throwError(lang::Exception(lang::Format("File not found in bundle")));
	return m_files.get(name);
}

const lang::String& FileBundle::getBundle(const lang::String& name) const { return descriptor(name).bundle; }

int FileBundle::getOffset(const lang::String& name) const { return descriptor(name).offset; }

int FileBundle::getSize(const lang::String& name) const { return descriptor(name).size; }

} // io
