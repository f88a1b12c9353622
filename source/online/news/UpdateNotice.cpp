#include <online/news/UpdateNotice.h>
#include <online/news/UpdateNoticeSettings.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/Func1.h>
#include <lang/Func2.h>
#include <lang/throwError.h>
#include <net/HttpFileInputStream.h>

namespace
{

/**
 * The script's version text as a query value: letters, digits and "-._~" as they are, every
 * other byte percent-encoded, so that no text can add query fields or break the request line.
 */
lang::String queryValue(const lang::String& text)
{
	static const char s_hex[] = "0123456789ABCDEF";
	lang::String out;
	for (int i = 0; i < text.length(); ++i)
	{
		const unsigned char c = (unsigned char)text[i];
		const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
			c == '.' || c == '_' || c == '~';
		if (plain)
		{
			const char one[2] = {char(c), 0};
			out = out + one;
		}
		else
		{
			const char escaped[4] = {'%', s_hex[c >> 4], s_hex[c & 15], 0};
			out = out + escaped;
		}
	}
	return out;
}

/** The reply body: at most its announced length (which the HTTP stream bounds), to its first zero byte. */
lang::String readBody(net::HttpFileInputStream& in)
{
	const int length = in.available();
	lang::Array<char> body;
	body.resize(length > 0 ? length + 1 : 1, 0);
	int done = 0;
	while (done < length)
	{
		const int n = in.read(body.begin() + done, length - done);
		if (n <= 0)
			break;
		done += n;
	}
	return lang::String(body.begin());
}

} // namespace

UpdateNotice::UpdateNotice() : m_versionReceived(false) {}

UpdateNotice::~UpdateNotice() { stop(); }

void UpdateNotice::request(const lang::String& version)
{
	const lang::String host = UpdateNoticeSettings::hostForRequests();
	if (host.length() == 0)
		return;
	// One worker at a time writes the notice: the previous one is cancelled and ended first.
	stop();
	m_versionReceived.store(false, std::memory_order_relaxed);

	const lang::String url = lang::String("http://") + host + "/drm/checklatest.php?" +
		"version=" + queryValue(version) + "&debugVersion=1.1.0";
	m_versionThread = new lang::Thread(
		lang::Functor(new lang::Func2<void, void (UpdateNotice::*)(lang::String), UpdateNotice*, lang::String>(
			&UpdateNotice::latestVersionProc, this, url)),
		true);
}

void UpdateNotice::startIdle()
{
	stop();
	m_versionThread = new lang::Thread(lang::Functor(new lang::Func1<void, void (UpdateNotice::*)(), UpdateNotice*>(
										   &UpdateNotice::updateCheckProc, this)),
		true);
}

void UpdateNotice::updateCheckProc() {}

void UpdateNotice::latestVersionProc(lang::String url)
{
	try
	{
		net::HttpFileInputStream in(url, "", &m_versionCancellation);
		const lang::Array<lang::String> parts = readBody(in).split("&");
		if (parts.size() % 4 != 0)
			lang::throwError(lang::Exception(lang::Format("Malformed response")));
		for (int i = 0; i < parts.size(); ++i)
		{
			// A part without "=" has no value and is skipped; a value ends at the next "=".
			const lang::Array<lang::String> pieces = parts[i].split("=");
			if (pieces.size() < 2)
				continue;
			if (pieces[0] == lang::String("latest"))
				m_latestVersion = pieces[1];
			else if (pieces[0] == lang::String("url"))
				m_latestVersionUrl = pieces[1];
		}
		if (!m_versionCancellation.cancelled())
			m_versionReceived.store(true, std::memory_order_release);
	}
	catch (...)
	{
		// Dropped on purpose, whatever it was (the network, a time-out, the cancellation, a
		// malformed reply): the notice is optional. A failed request leaves no answer and tells
		// nobody (the flag stays down, the scripts are not called, the player sees nothing), and
		// the scripts' next request asks again.
	}
}

void UpdateNotice::stop()
{
	m_versionCancellation.cancel();
	m_versionThread = nullptr;
	m_versionCancellation.reset();
}

void UpdateNotice::wait() { m_versionThread = nullptr; }

bool UpdateNotice::take(lang::String& latest, lang::String& url)
{
	if (!m_versionReceived.load(std::memory_order_acquire))
		return false;
	latest = m_latestVersion;
	url = m_latestVersionUrl;
	// Cleared before the answer: a request the scripts make on it may answer at once.
	m_versionReceived.store(false, std::memory_order_relaxed);
	return true;
}
