#ifndef TESTS_IO_ARCHIVEFIXTURES_H
#define TESTS_IO_ARCHIVEFIXTURES_H

#include <io/ByteArrayInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <lang/Exception.h>
#include <lang/throwError.h>
#include <lang/Format.h>
#include <support/ReadAll.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>
#include <support/ThrownMessage.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace archivetest
{

/**
 * Builds small archives with Debian's 7zz and zip in a scratch folder of its own. Names and
 * options are the tests' own literals; the names and the folder go quoted on the command line.
 */
class ArchiveMaker
{
public:
	ArchiveMaker() : m_scratch("archive") {}

	bool ok() const { return !m_scratch.path().empty(); }

	/** Writes a member file (its folders are made as needed). */
	void file(const std::string& name, const std::string& bytes)
	{
		const size_t slash = name.rfind('/');
		if (slash != std::string::npos)
			run("mkdir -p " + fixture::shellQuoted(name.substr(0, slash)));
		FILE* f = std::fopen(m_scratch.path(name).c_str(), "wb");
		if (!f)
			return;
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}

	void folder(const std::string& name) { run("mkdir -p " + fixture::shellQuoted(name)); }

	/** 7zz a <options> with the given members; returns the archive's bytes ("" on failure). */
	std::string make7z(const std::string& options, const std::string& members)
	{
		return make("7zz a -t7z -bd -bso0 -bse0 -bsp0 " + options + " out.7z " + members, "out.7z");
	}

	/** zip -q -X <options> with the given members; returns the archive's bytes ("" on failure). */
	std::string makeZip(const std::string& options, const std::string& members)
	{
		return make("zip -q -X " + options + " out.zip " + members, "out.zip");
	}

private:
	fixture::ScratchFolder m_scratch;

	int run(const std::string& command)
	{
		const std::string line =
			"cd " + fixture::shellQuoted(m_scratch.path()) + " && LC_ALL=C.UTF-8 " + command + " >/dev/null 2>&1";
		return std::system(line.c_str());
	}

	std::string make(const std::string& command, const std::string& out)
	{
		::unlink(m_scratch.path(out).c_str());
		if (run(command) != 0)
			return std::string();
		std::string bytes;
		FILE* f = std::fopen(m_scratch.path(out).c_str(), "rb");
		if (!f)
			return bytes;
		char buf[4096];
		size_t n;
		while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
			bytes.append(buf, n);
		std::fclose(f);
		return bytes;
	}
};

/** Bytes that differ from call to call and do not compress away. */
inline std::string noise(size_t size, unsigned seed)
{
	std::string s(size, '\0');
	for (size_t i = 0; i < size; ++i)
	{
		seed = seed * 1103515245u + 12345u;
		s[i] = char(seed >> 16);
	}
	return s;
}

/** A byte-array stream whose reads fail with an exception after budget bytes. */
class FailingInputStream : public io::ByteArrayInputStream
{
public:
	FailingInputStream(const std::string& bytes, int budget) :
		io::ByteArrayInputStream(bytes.data(), int(bytes.size())), m_budget(budget)
	{
	}

	int read(void* data, int size) override
	{
		if (size > m_budget)
			lang::throwError(lang::Exception(lang::Format("stream broke")));
		m_budget -= size;
		return io::ByteArrayInputStream::read(data, size);
	}

private:
	int m_budget;
};

/** Everything entry index holds. */
inline std::string entryBytes(io::ZipFileInputStream& zip, int index)
{
	std::unique_ptr<io::ZipEntryInputStream> in(zip.getEntryStream(index));
	return readAll(*in);
}

inline std::string entryName(const io::ZipFileInputStream& zip, int index) { return zip.getEntryName(index).c_str(); }

/** A test with an archive maker whose scratch folder exists. */
class ArchiveTest : public ::testing::Test
{
protected:
	ArchiveMaker maker;
	void SetUp() override { ASSERT_TRUE(maker.ok()); }
};

} // archivetest

#endif
