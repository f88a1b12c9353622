#ifndef NET_TCPCONNECTION_H
#define NET_TCPCONNECTION_H

// The platform's TCP client sockets, behind the portable net::InetSocket (POSIX sockets on
// Linux: net/linux/TcpConnection.cpp). A connection is a handle; -1 means none.
namespace net
{

class Cancellation;

namespace tcp
{

enum ConnectResult
{
	CONNECTED,
	/** The host name could not be resolved. */
	UNRESOLVED,
	/** No socket could be created. */
	NO_SOCKET,
	/** No address of the host accepted, or the time-outs could not be set. */
	UNREACHABLE,
	/** The cancellation was cancelled before or while connecting. */
	CANCELLED
};

/**
 * Resolves host and connects to the first of its addresses that accepts; sends and receives of
 * the connection time out after timeoutSeconds. On success *handle is the connection. With a
 * cancellation (may be null), each socket is watched by it while connecting, and the connection
 * stays watched: the caller unwatches it before closing.
 */
ConnectResult connect(
	const char* host, unsigned short port, int timeoutSeconds, Cancellation* cancellation, int* handle);

/** One receive of up to size bytes: the count, 0 when the peer closed, or -1 with *error set. */
int receive(int handle, char* buf, int size, int* error);

/** One send of up to size bytes (never raising a signal on a closed peer): the count, or -1 with *error set. */
int send(int handle, const char* buf, int size, int* error);

void close(int handle);

/** Ends every blocked and later send and receive of the connection at once (another thread may call it). */
void shutdown(int handle);

} // tcp
} // net

#endif
