#include "PlaybackDevice.h"

#include <audio/DeviceProbe.h>
#include <lang/Debug.h>

#include <atomic>
#include <future>
#include <mutex>
#include <cstdio>
#include <cstdlib>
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

/** What one open of the default device gave: the device, and what the libraries wrote meanwhile. */
struct Opened
{
	ALCdevice* device = nullptr;
	std::string libraries;
};

Opened openDefaultDevice()
{
	// The capture takes standard error from the whole process for the moment of the open; other
	// threads' lines written then are passed on (a device) or kept in the debug log (none).
	CapturedStandardError capture;
	Opened opened;
	opened.device = alcOpenDevice(nullptr);
	opened.libraries = capture.release();
	return opened;
}

/**
 * The early probe: one open on a thread of its own, whose device the first openPlaybackDevice
 * takes. A device nobody took is closed when the process ends normally.
 */
class EarlyProbe
{
public:
	~EarlyProbe()
	{
		Opened opened = take();
		if (opened.device != nullptr)
			alcCloseDevice(opened.device);
	}

	void start()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (m_started)
			return;
		m_started = true;
		m_result = std::async(std::launch::async, &openDefaultDevice);
	}

	/** Whether a probe was started and its result is still to be taken. */
	bool pending()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		return m_result.valid();
	}

	/** Waits for the probe; an empty result when none is pending. */
	Opened take()
	{
		std::future<Opened> result;
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			result = std::move(m_result);
		}
		return result.valid() ? result.get() : Opened();
	}

private:
	std::mutex m_mutex;
	bool m_started = false;
	std::future<Opened> m_result;
};

EarlyProbe s_earlyProbe;

/**
 * Why the default device did not open, as OpenAL tells it: the error it keeps for calls without a
 * device (the open's), and the device it would open by default. Naming the device probes the
 * backends again; what the libraries write meanwhile joins libraries.
 */
std::string openFailure(std::string& libraries)
{
	const ALCenum error = alcGetError(nullptr);
	const ALCchar* errorText = error != ALC_NO_ERROR ? alcGetString(nullptr, error) : nullptr;
	CapturedStandardError capture;
	const ALCchar* device = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
	libraries += capture.release();
	char code[16];
	std::snprintf(code, sizeof(code), "0x%X", unsigned(error));
	std::string reason = error != ALC_NO_ERROR
		? std::string(errorText != nullptr && errorText[0] != 0 ? errorText : "error") + " (ALC error " + code + ")"
		: std::string("no ALC error");
	if (device != nullptr && device[0] != 0)
		reason += " opening the default device \"" + std::string(device) + "\"";
	else
		reason += ": no sound backend offers a device";
	// The backends asked for, where the environment narrows them.
	const char* drivers = std::getenv("ALSOFT_DRIVERS");
	if (drivers != nullptr && drivers[0] != 0)
		reason += " (ALSOFT_DRIVERS=" + std::string(drivers) + ")";
	return reason;
}

} // namespace

void startPlaybackDeviceProbe() { s_earlyProbe.start(); }

ALCdevice* openPlaybackDevice()
{
	Opened opened = s_earlyProbe.pending() ? s_earlyProbe.take() : openDefaultDevice();
	if (opened.device != nullptr)
	{
		std::fwrite(opened.libraries.data(), 1, opened.libraries.size(), stderr);
		return opened.device;
	}
	if (lang::Debug::enabled())
	{
		const std::string reason = openFailure(opened.libraries);
		lang::Debug::printf("Opening the sound device failed: %s\n%s", reason.c_str(), opened.libraries.c_str());
	}
	if (!s_told.exchange(true))
		std::fputs("Sound is off: no audio device could be opened.\n", stderr);
	return nullptr;
}

} // audio
