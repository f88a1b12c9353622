#include "PlaybackDevice.h"

#include <audio/DeviceProbe.h>
#include <lang/Debug.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <future>
#include <mutex>
#include <string>

namespace audio
{

namespace
{

// More than any probing writes; a library that writes more still cannot grow the memory used.
const size_t MAX_KEPT = 64 * 1024;

/**
 * OpenAL Soft writes its own errors to standard error at its default log level; it reads the
 * level from the environment once, at its first call. A level the user set is kept.
 */
void quietOpenAL()
{
	static std::once_flag s_once;
	std::call_once(s_once, [] { ::setenv("ALSOFT_LOGLEVEL", "0", 0); });
}

// ALSA's handler for the errors of one thread (alsa/error.h). OpenAL Soft loads ALSA itself, so
// the program does not link it: the handler is set through the library OpenAL will use.
typedef void (*AlsaThreadErrorHandler)(
	const char* file, int line, const char* function, int error, const char* format, va_list arguments);
typedef AlsaThreadErrorHandler (*SetAlsaThreadErrorHandler)(AlsaThreadErrorHandler handler);

// Where ALSA's errors of this thread are kept while it opens the device.
thread_local std::string* t_alsaLines = nullptr;

// Keeps ALSA's error as the line its default handler would write to standard error.
void keepAlsaLine(const char* file, int line, const char* function, int error, const char* format, va_list arguments)
{
	std::string* lines = t_alsaLines;
	if (lines == nullptr || lines->size() >= MAX_KEPT)
		return;
	char message[512];
	std::vsnprintf(message, sizeof(message), format, arguments);
	char prefix[256];
	std::snprintf(prefix, sizeof(prefix), "ALSA lib %s:%d:(%s) ", file, line, function);
	lines->append(prefix).append(message);
	if (error != 0)
	{
		char reason[128];
		lines->append(": ").append(::strerror_r(error < 0 ? -error : error, reason, sizeof(reason)));
	}
	lines->push_back('\n');
}

/**
 * While this lives, ALSA's errors on the calling thread are kept in lines instead of being written
 * to standard error (ALSA's default handler gives them to the thread's own handler). Standard
 * error itself and every other thread are left alone. Without ALSA there is nothing to keep.
 */
class AlsaLinesKept
{
public:
	explicit AlsaLinesKept(std::string& lines) : m_library(::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
	{
		m_set = m_library != nullptr
			? reinterpret_cast<SetAlsaThreadErrorHandler>(::dlsym(m_library, "snd_lib_error_set_local"))
			: nullptr;
		if (m_set == nullptr)
			return;
		t_alsaLines = &lines;
		m_previous = m_set(&keepAlsaLine);
	}

	~AlsaLinesKept()
	{
		if (m_set != nullptr)
		{
			m_set(m_previous);
			t_alsaLines = nullptr;
		}
		if (m_library != nullptr)
			::dlclose(m_library);
	}

	AlsaLinesKept(const AlsaLinesKept&) = delete;
	AlsaLinesKept& operator=(const AlsaLinesKept&) = delete;

private:
	void* m_library;
	SetAlsaThreadErrorHandler m_set = nullptr;
	AlsaThreadErrorHandler m_previous = nullptr;
};

std::atomic<bool> s_told(false);

/** What one open of the default device gave: the device, and what the libraries reported meanwhile. */
struct Opened
{
	ALCdevice* device = nullptr;
	std::string libraries;
};

Opened openDefaultDevice()
{
	// What the libraries report is kept by their own means: standard error stays the process's.
	Opened opened;
	AlsaLinesKept alsa(opened.libraries);
	opened.device = alcOpenDevice(nullptr);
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
 * backends again; what ALSA reports meanwhile joins libraries.
 */
std::string openFailure(std::string& libraries)
{
	const ALCenum error = alcGetError(nullptr);
	const ALCchar* errorText = error != ALC_NO_ERROR ? alcGetString(nullptr, error) : nullptr;
	const ALCchar* device = nullptr;
	{
		AlsaLinesKept alsa(libraries);
		device = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
	}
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

void startPlaybackDeviceProbe()
{
	// Set before the probe's thread exists: the environment is not changed beside other threads.
	quietOpenAL();
	s_earlyProbe.start();
}

ALCdevice* openPlaybackDevice()
{
	quietOpenAL();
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
