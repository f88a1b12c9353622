#ifndef NET_INETSTREAM_H
#define NET_INETSTREAM_H

#include <net/InetSocket.h>

namespace net
{

/** Owner of one connected socket; repeats receives and sends until a whole buffer has passed. */
class InetStream : public lang::Object
{
public:
	/** Connects to (host, port); throws what the socket's connect throws. */
	InetStream(const lang::String& host, unsigned short port, Cancellation* cancellation = nullptr);
	~InetStream() override;

	/** Receives until size bytes arrived or the peer closed; returns the total. */
	int recv(char* buf, int size);

	/** Sends until size bytes went or a send passed nothing; returns the total. */
	int send(const char* buf, int size);

private:
	InetSocket m_socket;
};

} // net

#endif
