#ifndef NET_HTTPFILEINPUTSTREAM_H
#define NET_HTTPFILEINPUTSTREAM_H

#include <io/InputStream.h>
#include <lang/Array.h>
#include <lang/Ptr.h>
#include <net/InetStream.h>

namespace net
{

/**
 * One document fetched with an HTTP/1.1 GET, offered as an input stream of its body.
 * Only a 2xx reply is a document. A body with a Content-Length is read from the connection
 * as the caller asks, up to that length; a body without one is read to the close at
 * construction into a bounded buffer, so its length is known too.
 */
class HttpFileInputStream : public io::InputStream
{
public:
	/** Largest reply header accepted. */
	enum
	{
		MAX_HEADER_SIZE = 16 * 1024
	};

	/**
	 * Connects to the URL's host, sends the request and reads the reply header. Throws on failure.
	 * Cancelling the cancellation (if any; not owned) from another thread aborts the request.
	 */
	HttpFileInputStream(const lang::String& url, const lang::String& userAgent, Cancellation* cancellation = nullptr);
	~HttpFileInputStream() override;

	/** Reads up to size bytes of the body; 0 at its end. A negative size is refused. */
	int read(void* data, int size) override;

	/** Always false: the body cannot be moved in. */
	bool seek(int offset, SeekMode mode) override;

	/** The body's length (as announced, or as read to the close); it does not count down. */
	int available() const override;

	/** An empty string. */
	lang::String toString() const override;

private:
	lang::Ptr<InetStream> m_connection;
	int m_contentLength;
	int m_remaining;
	bool m_buffered;
	lang::Array<char> m_body;
	int m_bodyPos;

	void readHeader(const lang::String& url);
	void readBodyToClose(const lang::String& url);

	static int hostStart(const lang::String& url);
	static lang::String parseHost(const lang::String& url);
	static lang::String parsePath(const lang::String& url);
	/** The port written in the URL, or 0 when it names none. */
	static int parsePort(const lang::String& url);

	HttpFileInputStream(const HttpFileInputStream&) = delete;
	HttpFileInputStream& operator=(const HttpFileInputStream&) = delete;
};

} // net

#endif
