#ifndef TESTS_SUPPORT_DEBUGLOGCAPTURE_H
#define TESTS_SUPPORT_DEBUGLOGCAPTURE_H

#include <lang/Debug.h>
#include <gtest/gtest.h>
#include <string>

namespace fixture
{

/**
 * Switches the debug log on and keeps what it (and anything else) writes to standard error
 * while the capture lasts; text() ends the capture. The log's switch is put back as it was.
 */
class DebugLogCapture
{
public:
	DebugLogCapture() : m_wasEnabled(lang::Debug::enabled())
	{
		testing::internal::CaptureStderr();
		lang::Debug::setEnabled(true);
	}

	~DebugLogCapture() { text(); }

	/** What was written since the capture began; "" once the capture has ended. */
	std::string text()
	{
		if (m_done)
			return "";
		m_done = true;
		lang::Debug::setEnabled(m_wasEnabled);
		return testing::internal::GetCapturedStderr();
	}

private:
	bool m_wasEnabled;
	bool m_done = false;

	DebugLogCapture(const DebugLogCapture&) = delete;
	DebugLogCapture& operator=(const DebugLogCapture&) = delete;
};

} // namespace fixture

#endif
