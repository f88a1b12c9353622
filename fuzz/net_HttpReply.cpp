// Checks arbitrary bytes as an HTTP reply header, as the HTTP file stream does.
#include <net/HttpFileInputStream.h>
#include <net/HttpReplyHeader.h>
#include <lang/Throwable.h>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > net::HttpFileInputStream::MAX_HEADER_SIZE)
		return 0;
	const std::string text(reinterpret_cast<const char*>(data), size);
	try
	{
		const int length = net::HttpReplyHeader::parse(text.c_str(), "http://fuzz/");
		if (length < -1 || length > net::HttpReplyHeader::MAX_BODY_SIZE)
			__builtin_trap();
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
