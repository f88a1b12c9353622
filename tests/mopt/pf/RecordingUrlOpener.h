#ifndef TESTS_PF_RECORDINGURLOPENER_H
#define TESTS_PF_RECORDINGURLOPENER_H

#include <pf/UrlOpener.h>
#include <string>
#include <vector>

/** Records the URLs handed to the system; installed for the scope of a test. */
class RecordingUrlOpener : public pf::UrlOpener
{
public:
	std::vector<std::string> opened;
	bool answer = true;

	RecordingUrlOpener() { pf::UrlOpener::setCurrent(this); }
	~RecordingUrlOpener() override { pf::UrlOpener::setCurrent(nullptr); }

	bool open(const lang::String& url) override
	{
		opened.push_back(url.c_str());
		return answer;
	}
};

#endif
