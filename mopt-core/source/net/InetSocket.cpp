#include <net/InetSocket.h>
#include <net/Cancellation.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace net
{

static const int TIMEOUT_SECONDS = 10;

InetSocket::InetSocket() :
	m_socket( -1 ),
	m_connected( false ),
	m_cancellation( nullptr )
{
}

InetSocket::~InetSocket()
{
	if ( m_socket != -1 )
	{
		// Unwatched first: a cancel must never shut down a descriptor that has been reused.
		if ( m_cancellation )
			m_cancellation->unwatch( m_socket );
		::close( m_socket );
	}
}

void InetSocket::throwCancelled() const
{
	lang::throwError( lang::Exception( lang::Format( "Connection to {0} cancelled", m_host ) ) );
}

bool InetSocket::cancelled() const
{
	return m_cancellation && m_cancellation->cancelled();
}

void InetSocket::connect( const lang::String& host, unsigned short port, Cancellation* cancellation )
{
	m_host = host;
	m_cancellation = cancellation;
	char portText[16];
	std::snprintf( portText, sizeof(portText), "%d", int(port) );

	addrinfo hints;
	std::memset( &hints, 0, sizeof(hints) );
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* list = nullptr;
	if ( ::getaddrinfo( host.c_str(), portText, &hints, &list ) != 0 || !list )
		lang::throwError( lang::Exception( lang::Format( "Failed to resolve address for {0}", host ) ) );
	if ( cancelled() )
	{
		::freeaddrinfo( list );
		throwCancelled();
	}

	int fd = -1;
	for ( addrinfo* a = list; a; a = a->ai_next )
	{
		fd = ::socket( a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol );
		if ( fd == -1 )
		{
			::freeaddrinfo( list );
			lang::throwError( lang::Exception( lang::Format( "Failed to create sockey to {0}", host ) ) );
		}
		if ( cancellation && !cancellation->watch( fd ) )
		{
			::close( fd );
			::freeaddrinfo( list );
			throwCancelled();
		}
		if ( ::connect( fd, a->ai_addr, a->ai_addrlen ) == 0 )
			break;
		if ( cancellation )
			cancellation->unwatch( fd );
		::close( fd );
		fd = -1;
	}
	::freeaddrinfo( list );
	if ( fd == -1 && cancelled() )
		throwCancelled();
	if ( fd == -1 )
		lang::throwError( lang::Exception( lang::Format( "Could not connect to host {0}", host ) ) );

	// Without the time-outs a stalled peer would hold the caller forever: they must hold.
	timeval tv;
	tv.tv_sec = TIMEOUT_SECONDS;
	tv.tv_usec = 0;
	if ( ::setsockopt( fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv) ) != 0 ||
		::setsockopt( fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv) ) != 0 )
	{
		if ( cancellation )
			cancellation->unwatch( fd );
		::close( fd );
		lang::throwError( lang::Exception( lang::Format( "Could not connect to host {0}", host ) ) );
	}

	m_socket = fd;
	m_connected = true;
}

int InetSocket::recv( char* buf, int size )
{
	if ( !m_connected )
		lang::throwError( lang::Exception( lang::Format( "Trying to recv from unconnected socket" ) ) );
	if ( size < 0 )
		lang::throwError( lang::Exception( lang::Format( "Receive failed, error: {0}", EINVAL ) ) );

	ssize_t n;
	do
		n = ::recv( m_socket, buf, size_t(size), 0 );
	while ( n == -1 && errno == EINTR );
	// A cancelled connection ends as if the peer had closed it: say why instead.
	if ( n <= 0 && cancelled() )
		throwCancelled();
	if ( n == -1 )
	{
		const int error = errno;
		lang::throwError( lang::Exception( lang::Format( "Receive failed, error: {0}", error ) ) );
	}
	return int(n);
}

int InetSocket::send( const char* buf, int size )
{
	if ( !m_connected )
		lang::throwError( lang::Exception( lang::Format( "Trying to send to unconnected socket" ) ) );
	if ( size < 0 )
		lang::throwError( lang::Exception( lang::Format( "Send failed, error: {0}", EINVAL ) ) );

	ssize_t n;
	do
		n = ::send( m_socket, buf, size_t(size), MSG_NOSIGNAL );
	while ( n == -1 && errno == EINTR );
	if ( n <= 0 && cancelled() )
		throwCancelled();
	if ( n == -1 )
	{
		const int error = errno;
		lang::throwError( lang::Exception( lang::Format( "Send failed, error: {0}", error ) ) );
	}
	return int(n);
}

} // net
