#include "PlaybackDevice.h"

#include <lang/Debug.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace audio
{

namespace
{

// More than any probing writes; a library that writes more still cannot grow the memory used.
const size_t MAX_CAPTURED = 64 * 1024;

/** Standard error's descriptor sent to a temporary file for as long as this lives. */
class CapturedStandardError
{
public:
	CapturedStandardError() : m_file(std::tmpfile()), m_saved(-1)
	{
		std::fflush(stderr);
		if (m_file == nullptr)
			return;
		m_saved = ::dup(STDERR_FILENO);
		if (m_saved < 0 || ::dup2(::fileno(m_file), STDERR_FILENO) < 0)
			restore();
	}

	~CapturedStandardError()
	{
		restore();
		if (m_file != nullptr)
			std::fclose(m_file);
	}

	/** Gives standard error back and returns what was written to it meanwhile. */
	std::string release()
	{
		restore();
		std::string text;
		if (m_file == nullptr)
			return text;
		std::rewind(m_file);
		char buffer[4096];
		size_t n;
		while (text.size() < MAX_CAPTURED && (n = std::fread(buffer, 1, sizeof(buffer), m_file)) > 0)
			text.append(buffer, n);
		return text;
	}

private:
	std::FILE* m_file;
	int m_saved;

	void restore()
	{
		if (m_saved < 0)
			return;
		std::fflush(stderr);
		::dup2(m_saved, STDERR_FILENO);
		::close(m_saved);
		m_saved = -1;
	}
};

std::atomic<bool> s_told(false);

} // namespace

ALCdevice* openPlaybackDevice()
{
	// The capture takes standard error from the whole process for the moment of the open; other
	// threads' lines written then are passed on (a device) or kept in the debug log (none).
	CapturedStandardError capture;
	ALCdevice* device = alcOpenDevice(nullptr);
	const std::string libraries = capture.release();
	if (device != nullptr)
	{
		std::fwrite(libraries.data(), 1, libraries.size(), stderr);
		return device;
	}
	if (!libraries.empty())
		lang::Debug::printf("Opening the sound device failed:\n%s", libraries.c_str());
	if (!s_told.exchange(true))
		std::fputs("Sound is off: no audio device could be opened.\n", stderr);
	return nullptr;
}

} // audio
