#ifndef NET_HTTPREPLYHEADER_H
#define NET_HTTPREPLYHEADER_H

#include <lang/String.h>

namespace net
{

/** The checks made on an HTTP reply header before its body is taken as a document. */
class HttpReplyHeader
{
public:
	/** Largest body accepted, announced or read to the close. */
	enum
	{
		MAX_BODY_SIZE = 16 * 1024 * 1024
	};

	/**
	 * Checks the NUL-terminated header text: a status line "HTTP/<version> <3 digits>" with a
	 * 2xx status, and a "Content-Length: " field (if any) holding a plain decimal count of at
	 * most MAX_BODY_SIZE. Returns that count, or -1 without the field. Throws lang::Exception
	 * naming url otherwise.
	 */
	static int parse(const char* text, const lang::String& url);
};

} // net

#endif
