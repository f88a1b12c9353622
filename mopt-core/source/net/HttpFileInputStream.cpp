/*
 * Reads the body of an HTTP GET reply as a stream. The constructor does the whole exchange up to
 * the body: it checks and splits the URL, connects, sends the request and reads the reply header.
 * If the header gives a length, read takes the body straight from the connection and counts down
 * m_remaining; otherwise the body is loaded into m_body up front and read copies from there.
 */
#include <net/HttpFileInputStream.h>

#include <net/HttpReplyHeader.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <cstdio>
#include <cstring>

namespace net
{

static const int DEFAULT_PORT = 80;

/** True when text holds a control character, which could end a request line early. */
static bool hasControlCharacter(const lang::String& text)
{
	for (int i = 0; i < text.length(); ++i)
	{
		// Where char is signed, bytes from 0x80 up would be negative and pass for control
		// characters without this cast.
		const unsigned char c = (unsigned char)text[i];
		if (c < 0x20 || c == 0x7F)
			return true;
	}
	return false;
}

HttpFileInputStream::HttpFileInputStream(
	const lang::String& url, const lang::String& userAgent, Cancellation* cancellation) :
	m_contentLength(0), m_remaining(0), m_buffered(false), m_bodyPos(0)
{
	// Outside text must not add lines of its own to the request.
	if (hasControlCharacter(url))
		lang::throwError(lang::Exception(lang::Format("Invalid character in url {0}", url)));
	if (hasControlCharacter(userAgent))
		lang::throwError(lang::Exception(lang::Format("Invalid character in user agent {0}", userAgent)));

	const lang::String host = parseHost(url);
	const int port = parsePort(url);
	// parsePort answers 0 when the URL names no port.
	m_connection = new InetStream(host, (unsigned short)(port != 0 ? port : DEFAULT_PORT), cancellation);

	const lang::String path = parsePath(url);

	// A port written in the URL is part of the host the server is asked for.
	lang::String hostField = host;
	if (port != 0)
	{
		char portText[16];
		std::snprintf(portText, sizeof(portText), ":%d", port);
		hostField = hostField + portText;
	}

	lang::String request = lang::String("GET ") + path + " HTTP/1.1\r\n";
	request = request + "Host: " + hostField + "\r\n";
	request = request + "Accept: */*\r\n";
	if (userAgent.length() > 0)
		request = request + "User-Agent: " + userAgent + "\r\n";
	// Asking the server to close matters for replies without a length, whose end is known only by
	// the close. The empty line ends the request.
	request = request + "Connection: close\r\n\r\n";
	m_connection->send(request.c_str(), request.length());

	readHeader(url);
}

HttpFileInputStream::~HttpFileInputStream() {}

void HttpFileInputStream::readHeader(const lang::String& url)
{
	// One byte per receive, so that no byte of the body is taken.
	lang::Array<char> header;
	char c;
	for (;;)
	{
		// If the connection ends before the blank line, what has arrived so far goes to the
		// parser.
		if (m_connection->recv(&c, 1) == 0)
			break;
		if (header.size() >= MAX_HEADER_SIZE)
			lang::throwError(lang::Exception(lang::Format("HTTP reply header too long from {0}", url)));
		header.add(c);
		const int n = header.size();
		if (n >= 4 && header[n - 4] == '\r' && header[n - 3] == '\n' && header[n - 2] == '\r' && header[n - 1] == '\n')
			break;
	}
	// The parser receives a bare pointer, so the text needs its terminating zero.
	header.add(0);

	m_contentLength = HttpReplyHeader::parse(header.begin(), url);
	// A negative length stands for a reply that announced none.
	if (m_contentLength >= 0)
		m_remaining = m_contentLength;
	else
		readBodyToClose(url);
}

void HttpFileInputStream::readBodyToClose(const lang::String& url)
{
	m_buffered = true;
	const int chunk = 4096;
	for (;;)
	{
		const int old = m_body.size();
		// Grown by a full chunk so that recv can write in place, then cut back to what came. A
		// count below the chunk size is taken as the end of the body.
		m_body.resize(old + chunk);
		const int got = m_connection->recv(m_body.begin() + old, chunk);
		m_body.resize(old + got);
		// Tested after every chunk, so the buffer passes the limit by at most one chunk before the
		// error.
		if (m_body.size() > HttpReplyHeader::MAX_BODY_SIZE)
			lang::throwError(lang::Exception(lang::Format("HTTP reply body too long from {0}", url)));
		if (got < chunk)
			break;
	}
	m_contentLength = m_body.size();
}

// Returns the number of bytes delivered, which may be less than size, and 0 once the body is used
// up.
int HttpFileInputStream::read(void* data, int size)
{
	if (size < 0)
		lang::throwError(lang::Exception(lang::Format("Invalid read size {0}", size)));

	if (m_buffered)
	{
		const int left = m_body.size() - m_bodyPos;
		const int n = size < left ? size : left;
		if (n > 0)
			std::memcpy(data, m_body.begin() + m_bodyPos, size_t(n));
		m_bodyPos += n;
		return n;
	}

	// Never wait for bytes beyond the announced body.
	const int n = size < m_remaining ? size : m_remaining;
	if (n == 0)
		return 0;
	const int got = m_connection->recv(static_cast<char*>(data), n);
	// A short count means the connection has ended, so later reads return 0 without touching it:
	// with 1000 left, a request for 400 that yields 100 sets the rest to 0.
	m_remaining = got < n ? 0 : m_remaining - got;
	return got;
}

bool HttpFileInputStream::seek(int, SeekMode) { return false; }

int HttpFileInputStream::available() const { return m_contentLength; }

lang::String HttpFileInputStream::toString() const { return lang::String(); }

int HttpFileInputStream::hostStart(const lang::String& url)
{
	const int scheme = url.indexOf("://");
	return scheme >= 0 ? scheme + 3 : 0;
}

lang::String HttpFileInputStream::parseHost(const lang::String& url)
{
	const int start = hostStart(url);
	int end = start;
	while (end < url.length() && url[end] != ':' && url[end] != '/')
		++end;
	lang::String host;
	host.assign(url, start, unsigned(end - start));
	return host;
}

lang::String HttpFileInputStream::parsePath(const lang::String& url)
{
	// The search begins past the scheme, whose own slashes would otherwise match. The path keeps
	// its leading slash and everything after it.
	const int slash = url.indexOf("/", hostStart(url));
	if (slash < 0)
		lang::throwError(lang::Exception(lang::Format("Missing filename in url {0}", url)));
	lang::String path;
	path.assign(url, slash);
	return path;
}

int HttpFileInputStream::parsePort(const lang::String& url)
{
	const int start = hostStart(url);
	int i = start;
	while (i < url.length() && url[i] != ':' && url[i] != '/')
		++i;
	if (i >= url.length() || url[i] != ':')
		return 0;

	// The digits after the colon, up to the path; an empty port means the default one.
	++i;
	int port = 0;
	int digits = 0;
	for (; i < url.length() && url[i] != '/'; ++i, ++digits)
	{
		// Testing port before each new digit keeps it from overflowing: it can reach 655359 at
		// most, and the next digit then throws.
		if (url[i] < '0' || url[i] > '9' || port > 65535)
			lang::throwError(lang::Exception(lang::Format("Invalid port in url {0}", url)));
		port = port * 10 + (url[i] - '0');
	}
	if (digits == 0)
		return 0;
	// An explicit port 0 is refused, since 0 is the answer for no port.
	if (port < 1 || port > 65535)
		lang::throwError(lang::Exception(lang::Format("Invalid port in url {0}", url)));
	return port;
}

} // net
