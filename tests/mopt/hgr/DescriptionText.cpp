/*
 * Builds particle description texts for the tests and supplies them as files or as streams. A test
 * starts from a complete valid description, changes or removes single keys, and then takes the
 * text or writes it to disk. Entries stay in insertion order with unique keys, so the output is
 * predictable. The folder functions give those files a place to live, and the stream can stop
 * short of the length it announces.
 */
#include "DescriptionText.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

DescriptionText DescriptionText::valid()
{
	DescriptionText d;
	d.set("systemmaxemissions", "2")
		.set("systemrate", "CONSTANT 1")
		.set("systemstoptime", "RANGE 1 2")
		.set("systemlifetime", "CONSTANT 5")
		.set("emissionmaxparticles", "8")
		.set("emissionrate", "CONSTANT 10")
		.set("emissionstoptime", "CONSTANT 1")
		.set("emissionlifetime", "CONSTANT 2")
		.set("emissionposition", "BOX -1 -1 -1 1 1 1")
		.set("particlelifetime", "RANGE 0.5 1.5")
		.set("particlestartvelocity", "SPHERE 0 0 0 1 2")
		.set("particlestartposition", "POINT 0 0 0")
		.set("particlestartsize", "CONSTANT 4")
		.set("particleendsize", "CONSTANT 8")
		.set("particlestartalpha", "CONSTANT 1")
		.set("particleendalpha", "CONSTANT 0")
		.set("particlestartcolor", "POINT 1 0.5 0")
		.set("particleendcolor", "POINT 1 1 1")
		.set("particlespriteelasticity", "CONSTANT 0")
		.set("particlespriterotation", "RANGE 0 6.28")
		.set("particlespritestartrotationspeed", "CONSTANT 0")
		.set("particlespriteendrotationspeed", "CONSTANT 0")
		.set("gravity", "-9.8")
		.set("wind", "0.5 0 0")
		.set("textureframerate", "10")
		.set("textureframes", "4")
		.set("textureanimation", "LOOP")
		.set("textureview", "CAMERAUP")
		.set("emissionlimitkill", "OLDEST")
		.set("systemlimitkill", "NONE")
		.set("particleupdatealways", "true")
		.set("texturename", "spark.png")
		.set("shadername", "additive");
	return d;
}

// A replaced key keeps its position in the text. Returning the object allows chained calls, as in
// valid().
DescriptionText& DescriptionText::set(const std::string& key, const std::string& value)
{
	for (auto& e : m_entries)
		if (e.first == key)
		{
			e.second = value;
			return *this;
		}
	m_entries.emplace_back(key, value);
	return *this;
}

DescriptionText& DescriptionText::remove(const std::string& key)
{
	// The loop may go on after erasing because the size is read again on each pass, and set()
	// keeps keys unique, so at most one entry matches. An absent key changes nothing.
	for (size_t i = 0; i < m_entries.size(); ++i)
		if (m_entries[i].first == key)
			m_entries.erase(m_entries.begin() + long(i));
	return *this;
}

std::string DescriptionText::text() const
{
	std::string s = "-- particle description\n";
	for (const auto& e : m_entries)
		s += e.first + "=" + e.second + "\n";
	return s;
}

std::string DescriptionText::write(const std::string& path) const
{
	// Binary mode writes the newlines unchanged. If the file can't be opened the path is still
	// returned, so the failure surfaces where the file is read.
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		return path;
	const std::string s = text();
	fwrite(s.data(), 1, s.size(), f);
	fclose(f);
	return path;
}

std::string testFolder()
{
	const char* tmp = getenv("MOPT_TEST_TMP");
	// An unset or empty variable falls back to /tmp.
	const std::string root = tmp != nullptr && *tmp ? tmp : "/tmp";
	// mkdir creates one level only, so the root must come before its subfolder. The results are
	// ignored because the folders usually exist already.
	mkdir(root.c_str(), 0755);
	const std::string folder = root + "/hgr";
	mkdir(folder.c_str(), 0755);
	return folder;
}

int TextStream::read(void* data, int size)
{
	// With 10 bytes of text and a shortfall of 3, available() says 10 but read() gives 7; the next
	// call computes 3 - 3 = 0 and gives nothing.
	int n = int(m_text.size() - m_pos) - m_shortBy;
	if (n > size)
		n = size;
	// Fewer bytes left than the shortfall makes the count negative, which must be caught before
	// the conversion to size_t.
	if (n < 0)
		n = 0;
	memcpy(data, m_text.data() + m_pos, size_t(n));
	m_pos += size_t(n);
	return n;
}

std::string ownTestFolder()
{
	// There is a current test only while one is running, so this must be called from within a
	// test.
	const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
	const std::string folder = testFolder() + "/" + test->test_suite_name() + "." + test->name();
	mkdir(folder.c_str(), 0755);
	return folder;
}
