#include <io/PathName.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <cstring>

namespace io
{

namespace
{

// Work areas of the constructors: one path of up to 249 characters, or a folder of up to 249
// and a name, both with their terminators, in 254 bytes.
enum
{
	PATH_WORK = 250,
	JOIN_WORK = 254,
	MAX_PATH_CHARS = 249
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

/**
 * Resolves the "./" and "../" steps of the path p in place and answers how many folders its steps
 * climb above its start. The steps are recognised by characters, not components: ".." with
 * something after it climbs one folder, "./" is dropped together with the characters of its
 * component before it. Unrooted, a path that begins with ".." keeps the rest unresolved (and 0 is
 * answered); rooted, p lies inside a folder, and a step from its first component climbs out of it.
 */
int resolveDotSteps(char* p, bool rooted)
{
	int length = (int)strlen(p);
	int climbs = 0;

	// Removes [from, to] (inclusive), moves the rest up and zeroes the freed tail.
	auto cut = [&](int from, int to) {
		const int removed = to - from + 1;
		memmove(p + from, p + to + 1, length - to - 1);
		memset(p + length - removed, 0, removed);
		length -= removed;
	};

	int i = 0;
	while (i < length && p[i + 1] != 0)
	{
		if (p[i] == '.' && p[i + 1] == '.' && p[i + 2] != 0)
		{
			if (i == 0 && !rooted)
				break; // a path that begins with ".." keeps the rest unresolved
			int k = i - 1;
			while (k >= 0 && p[k] != '/')
				--k;
			if (k >= 0)
			{
				--k;
				while (k >= 0 && p[k] != '/')
					--k;
			}
			else if (rooted)
			{
				++climbs; // the folder before the first component is the one that holds p
			}
			const int start = k + 1;
			cut(start, i + 2);
			i = start;
		}
		else if (p[i] == '.' && p[i + 1] == '/')
		{
			int k = i - 1;
			while (k >= 0 && p[k] != '/')
				--k;
			const int start = k + 1;
			cut(start, i + 1);
			i = start;
		}
		else
		{
			++i;
		}
	}
	return climbs;
}

/** The folder with its '\\' separators written '/', ending in '/'; "" stays "". */
lang::String folderWithSeparator(const lang::String& folder)
{
	lang::String text = folder.replace('\\', '/');
	if (text.length() > 0 && text[text.length() - 1] != '/')
		text = text + "/";
	return text;
}

} // namespace

lang::String nameInFolder(const lang::String& folder, const lang::String& name)
{
	if (folder.length() == 0)
		return PathName(name).toString();
	const char* text = name.c_str();
	int length = (int)strlen(text);
	if (isSeparator(text[0]))
	{
		++text;
		--length;
	}
	if (length > MAX_PATH_CHARS)
		lang::throwError(IOException(lang::Format("Too long path name: \"{0}\" and \"{1}\"", folder, name)));
	char work[PATH_WORK];
	for (int i = 0; i < length; ++i)
		work[i] = text[i] == '\\' ? '/' : text[i];
	work[length] = 0;
	lang::String resolved;
	for (int climbs = resolveDotSteps(work, true); climbs > 0; --climbs)
		resolved.append("../");
	resolved.append(work);
	return resolved;
}

lang::String pathInFolder(const lang::String& folder, const lang::String& name)
{
	return folderWithSeparator(folder) + nameInFolder(folder, name);
}

lang::String folderOfPath(const lang::String& path)
{
	lang::String text = path.replace('\\', '/');
	int end = text.length();
	if (end > 0 && text[end - 1] == '/')
		--end;
	while (end > 0 && text[end - 1] != '/')
		--end;
	lang::String folder;
	if (end > 1)
		folder.assign(text.c_str(), end - 1);
	return folder;
}

PathName::PathName() : m_path(0), m_drv(0), m_dir(0), m_basename(0), m_suffix(0), m_alloc(1) { m_buf[0] = 0; }

PathName::PathName(const lang::String& path)
{
	const int length = (int)strlen(path.c_str());
	if (length > MAX_PATH_CHARS)
		lang::throwError(IOException(lang::Format("Too long path name: \"{0}\"", path)));
	char work[PATH_WORK];
	memcpy(work, path.c_str(), length);
	work[length] = 0;
	parse(work, nullptr);
}

PathName::PathName(const lang::String& folder, const lang::String& name)
{
	const int folderLength = (int)strlen(folder.c_str());
	const int nameLength = (int)strlen(name.c_str());
	// The folder and its terminator, then the name and its terminator, must fit the work area.
	if (folderLength > MAX_PATH_CHARS || nameLength > JOIN_WORK - 2 - folderLength)
		lang::throwError(IOException(lang::Format("Too long path name: \"{0}\" and \"{1}\"", folder, name)));
	char work[JOIN_WORK];
	memcpy(work, folder.c_str(), folderLength);
	work[folderLength] = 0;
	char* nameText = work + folderLength + 1;
	memcpy(nameText, name.c_str(), nameLength);
	nameText[nameLength] = 0;
	parse(work, nameText);
}

PathName::PathName(ParseTag, const char* folder, const char* name) { parse(folder, name); }

int PathName::allocate(int n)
{
	if (m_alloc + n > BUFFER_SIZE)
		lang::throwError(IOException(lang::Format(
			"Path name buffer overflow, {0} bytes. Initial path name was \"{1}\".", m_alloc + n, m_buf + m_path)));
	const int start = m_alloc;
	memset(m_buf + start, 0, n);
	m_alloc += n;
	return start;
}

int PathName::copyPart(const char* begin, int length)
{
	const int part = allocate(length + 1);
	memcpy(m_buf + part, begin, length);
	return part;
}

void PathName::parse(const char* folder, const char* name)
{
	const int folderLength = (int)strlen(folder);

	// A name joined to a folder is always relative to it.
	if (folderLength > 0 && name != nullptr && isSeparator(name[0]))
		++name;

	m_alloc = 0;
	m_path = m_drv = m_dir = m_basename = m_suffix = 0;
	allocate(1);

	if (name == nullptr)
	{
		const int block = allocate(folderLength + 2);
		memcpy(m_buf + block, folder, folderLength);
		m_path = block;
	}
	else
	{
		const int nameLength = (int)strlen(name);
		const int block = allocate(folderLength + nameLength + 2);
		char* p = m_buf + block;
		memcpy(p, folder, folderLength);
		p += folderLength;
		if (folderLength > 0 && !isSeparator(folder[folderLength - 1]))
			*p++ = '/';
		memcpy(p, name, nameLength);
		m_path = block;
	}

	for (char* p = m_buf + m_path; *p != 0; ++p)
	{
		if (*p == '\\')
			*p = '/';
	}

	removeDotSteps();

	// Split into drive prefix, folder part, base name and suffix.
	const char* path = m_buf + m_path;
	const char* rest = path;
	const char* colon = strchr(path, ':');
	if (colon != nullptr)
	{
		m_drv = copyPart(path, (int)(colon + 1 - path));
		path = m_buf + m_path;
		rest = path + (colon + 1 - path);
	}
	const char* last = rest;
	const char* slash = strrchr(rest, '/');
	if (slash != nullptr)
	{
		const int restOffset = (int)(rest - m_buf);
		const int length = (int)(slash + 1 - rest);
		m_dir = copyPart(rest, length);
		last = m_buf + restOffset + length;
	}
	const int lastOffset = (int)(last - m_buf);
	const char* dot = strrchr(last, '.');
	if (dot != nullptr)
	{
		const int baseLength = (int)(dot - last);
		const int suffixLength = (int)strlen(dot);
		m_basename = copyPart(last, baseLength);
		m_suffix = copyPart(m_buf + lastOffset + baseLength, suffixLength);
	}
	else if (*last != 0)
	{
		m_basename = copyPart(last, (int)strlen(last));
	}
}

void PathName::removeDotSteps() { resolveDotSteps(m_buf + m_path, false); }

lang::String PathName::toString() const { return lang::String(m_buf + m_path); }

lang::String PathName::basename() const { return lang::String(m_buf + m_basename); }

lang::String PathName::filename() const
{
	char work[PATH_WORK];
	const int baseLength = (int)strlen(m_buf + m_basename);
	const int suffixLength = (int)strlen(m_buf + m_suffix);
	memcpy(work, m_buf + m_basename, baseLength);
	memcpy(work + baseLength, m_buf + m_suffix, suffixLength);
	work[baseLength + suffixLength] = 0;
	return lang::String(work);
}

PathName PathName::parent() const
{
	char work[PATH_WORK];
	strcpy(work, m_buf + m_path);
	int length = (int)strlen(work);
	if (length > 0 && work[length - 1] == '/')
		work[--length] = 0;
	char* slash = strrchr(work, '/');
	if (slash != nullptr)
		*slash = 0;
	else
		work[0] = 0;
	return PathName(ParseTag(), work, nullptr);
}

} // io
