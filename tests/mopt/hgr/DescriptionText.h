#ifndef TESTS_HGR_DESCRIPTIONTEXT_H
#define TESTS_HGR_DESCRIPTIONTEXT_H

#include <io/InputStream.h>
#include <string>
#include <utility>
#include <vector>

/** The lines of a particle description, built and changed key by key. */
class DescriptionText
{
public:
	/** A description with every key holding a valid value. */
	static DescriptionText valid();

	/** Replaces the key's value, or appends the key when it is absent. */
	DescriptionText& set(const std::string& key, const std::string& value);
	DescriptionText& remove(const std::string& key);

	/** "key=value" lines. */
	std::string text() const;

	/** Writes the text to a file; returns its path. */
	std::string write(const std::string& path) const;

private:
	std::vector<std::pair<std::string, std::string>> m_entries;
};

/** The scratch folder of this test run. */
std::string testFolder();

/** A folder of its own for the running test (tests may run in parallel processes). */
std::string ownTestFolder();

/**
 * A named in-memory stream; it may announce more bytes than it gives, as a stream
 * whose read falls short does.
 */
class TextStream : public io::InputStream
{
public:
	TextStream(const std::string& text, const std::string& name, int shortBy = 0) :
		m_text(text), m_name(name), m_shortBy(shortBy)
	{
	}

	int read(void* data, int size) override;
	bool seek(int, SeekMode) override { return false; }
	int available() const override { return int(m_text.size() - m_pos); }
	lang::String toString() const override { return m_name.c_str(); }

private:
	std::string m_text;
	std::string m_name;
	int m_shortBy;
	size_t m_pos = 0;
};

#endif
