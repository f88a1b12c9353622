#include <net/HttpReplyHeader.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <cstring>

namespace net
{

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

int HttpReplyHeader::parse(const char* text, const lang::String& url)
{
	// Only a 2xx reply is a document: an error page is not the body asked for.
	const char* space = std::strchr(text, ' ');
	const char* lineEnd = std::strchr(text, '\n');
	if (std::strncmp(text, "HTTP/", 5) != 0 || !space || (lineEnd && space > lineEnd) || !isDigit(space[1]) ||
		!isDigit(space[2]) || !isDigit(space[3]))
		lang::throwError(lang::Exception(lang::Format("Bad HTTP reply from {0}", url)));
	const int status = (space[1] - '0') * 100 + (space[2] - '0') * 10 + (space[3] - '0');
	if (status < 200 || status > 299)
		lang::throwError(lang::Exception(lang::Format("HTTP request for {0} failed with status {1}", url, status)));

	const char* field = std::strstr(text, "Content-Length: ");
	if (!field)
		return -1;

	// A plain decimal count within the body limit; anything else is no length.
	const char* p = field + 16;
	while (*p == ' ' || *p == '\t')
		++p;
	const char* digits = p;
	long long value = 0;
	while (isDigit(*p) && value <= MAX_BODY_SIZE)
		value = value * 10 + (*p++ - '0');
	if (p == digits || value > MAX_BODY_SIZE)
		lang::throwError(lang::Exception(lang::Format("Bad Content-Length in reply from {0}", url)));
	return int(value);
}

} // net
