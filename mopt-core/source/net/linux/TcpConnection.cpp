/*
 * Implements the connection functions over blocking POSIX sockets. Connecting tries the resolved
 * addresses in order, with at most one socket open at a time, and every failing path frees the
 * address list and closes its socket.
 */
#include "../TcpConnection.h"
#include <net/Cancellation.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace net
{
namespace tcp
{

ConnectResult connect(
	const char* host, unsigned short port, int timeoutSeconds, Cancellation* cancellation, int* handle)
{
	char portText[16];
	std::snprintf(portText, sizeof(portText), "%d", int(port));

	addrinfo hints;
	std::memset(&hints, 0, sizeof(hints));
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* list = nullptr;
	if (::getaddrinfo(host, portText, &hints, &list) != 0 || !list)
		return UNRESOLVED;
	// The name lookup does not watch the cancellation, so a cancel made meanwhile is noticed here.
	if (cancellation && cancellation->cancelled())
	{
		::freeaddrinfo(list);
		return CANCELLED;
	}

	int fd = -1;
	for (addrinfo* a = list; a; a = a->ai_next)
	{
		fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
		if (fd == -1)
		{
			::freeaddrinfo(list);
			return NO_SOCKET;
		}
		// A refused watch means already cancelled; the socket was not registered, so it is closed
		// without unwatch.
		if (cancellation && !cancellation->watch(fd))
		{
			::close(fd);
			::freeaddrinfo(list);
			return CANCELLED;
		}
		if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
			break;
		if (cancellation)
			cancellation->unwatch(fd);
		::close(fd);
		// Marks the attempt as failed, so that running out of addresses is seen below.
		fd = -1;
	}
	::freeaddrinfo(list);
	// A cancel during connect looks like a refused address, so the cancellation decides which
	// result is given.
	if (fd == -1)
		return cancellation && cancellation->cancelled() ? CANCELLED : UNREACHABLE;

	// Without the time-outs a stalled peer would hold the caller forever: they must hold.
	timeval tv;
	tv.tv_sec = timeoutSeconds;
	tv.tv_usec = 0;
	if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv)) != 0 ||
		::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv)) != 0)
	{
		if (cancellation)
			cancellation->unwatch(fd);
		::close(fd);
		return UNREACHABLE;
	}
	*handle = fd;
	return CONNECTED;
}

int receive(int handle, char* buf, int size, int* error)
{
	ssize_t n;
	// A signal may interrupt the call before any data arrives; that is no failure, so it is
	// repeated.
	do
		n = ::recv(handle, buf, size_t(size), 0);
	while (n == -1 && errno == EINTR);
	if (n == -1)
		*error = errno;
	return int(n);
}

int send(int handle, const char* buf, int size, int* error)
{
	ssize_t n;
	do
		n = ::send(handle, buf, size_t(size), MSG_NOSIGNAL);
	while (n == -1 && errno == EINTR);
	if (n == -1)
		*error = errno;
	return int(n);
}

void close(int handle) { ::close(handle); }

// The descriptor stays open, so its number cannot be reused until close.
void shutdown(int handle) { ::shutdown(handle, SHUT_RDWR); }

} // tcp
} // net
