/*
 * Repeats the socket's partial transfers until size bytes have moved or a call gives 0; a failure
 * leaves as the socket's exception.
 */
#include <net/InetStream.h>

namespace net
{

InetStream::InetStream(const lang::String& host, unsigned short port, Cancellation* cancellation)
{
	m_socket.connect(host, port, cancellation);
}

InetStream::~InetStream() {}

int InetStream::recv(char* buf, int size)
{
	int total = 0;
	do
	{
		const int n = m_socket.recv(buf + total, size - total);
		if (n == 0)
			break;
		// If 4 of 10 bytes came, the next call asks for 6.
		total += n;
	} while (total < size);
	return total;
}

int InetStream::send(const char* buf, int size)
{
	int total = 0;
	do
	{
		const int n = m_socket.send(buf + total, size - total);
		if (n == 0)
			break;
		total += n;
	} while (total < size);
	return total;
}

} // net
