/*
 * Turns the result codes of the tcp functions into exceptions and keeps one connection for the
 * object's life. A successful connect must come before recv or send, which otherwise throw. The
 * cancellation given to connect is kept by pointer and used again by later transfers and the
 * destructor, so it must outlive the socket.
 */
#include <net/InetSocket.h>
#include <net/Cancellation.h>
#include "TcpConnection.h"

#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <cerrno>

namespace net
{

// A receive that gets nothing for 10 seconds comes back as -1, so recv throws rather than
// returning 0 as for a closed peer.
static const int TIMEOUT_SECONDS = 10;

InetSocket::InetSocket() : m_socket(-1), m_connected(false), m_cancellation(nullptr) {}

InetSocket::~InetSocket()
{
	if (m_socket != -1)
	{
		// Unwatched first: a cancel must never shut down a descriptor that has been reused.
		if (m_cancellation)
			m_cancellation->unwatch(m_socket);
		tcp::close(m_socket);
	}
}

void InetSocket::throwCancelled() const
{
	lang::throwError(lang::Exception(lang::Format("Connection to {0} cancelled", m_host)));
}

bool InetSocket::cancelled() const { return m_cancellation && m_cancellation->cancelled(); }

void InetSocket::connect(const lang::String& host, unsigned short port, Cancellation* cancellation)
{
	m_host = host;
	m_cancellation = cancellation;
	int handle = -1;
	// Every result but CONNECTED leaves by an exception, so m_socket is still -1 and the
	// destructor has nothing to close.
	switch (tcp::connect(host.c_str(), port, TIMEOUT_SECONDS, cancellation, &handle))
	{
	case tcp::CONNECTED: break;
	case tcp::CANCELLED: throwCancelled();
	case tcp::UNRESOLVED: lang::throwError(lang::Exception(lang::Format("Failed to resolve address for {0}", host)));
	case tcp::NO_SOCKET: lang::throwError(lang::Exception(lang::Format("Failed to create sockey to {0}", host)));
	case tcp::UNREACHABLE: lang::throwError(lang::Exception(lang::Format("Could not connect to host {0}", host)));
	}
	m_socket = handle;
	m_connected = true;
}

int InetSocket::recv(char* buf, int size)
{
	if (!m_connected)
		lang::throwError(lang::Exception(lang::Format("Trying to recv from unconnected socket")));
	// The tcp layer casts size to size_t, where -1 would become the largest possible length.
	if (size < 0)
		lang::throwError(lang::Exception(lang::Format("Receive failed, error: {0}", EINVAL)));

	int error = 0;
	const int n = tcp::receive(m_socket, buf, size, &error);
	// A cancelled connection ends as if the peer had closed it: say why instead.
	if (n <= 0 && cancelled())
		throwCancelled();
	if (n == -1)
		lang::throwError(lang::Exception(lang::Format("Receive failed, error: {0}", error)));
	return n;
}

int InetSocket::send(const char* buf, int size)
{
	if (!m_connected)
		lang::throwError(lang::Exception(lang::Format("Trying to send to unconnected socket")));
	if (size < 0)
		lang::throwError(lang::Exception(lang::Format("Send failed, error: {0}", EINVAL)));

	int error = 0;
	const int n = tcp::send(m_socket, buf, size, &error);
	// Asked before the error is reported, so a send broken by a cancel is reported as cancelled.
	if (n <= 0 && cancelled())
		throwCancelled();
	if (n == -1)
		lang::throwError(lang::Exception(lang::Format("Send failed, error: {0}", error)));
	return n;
}

} // net
