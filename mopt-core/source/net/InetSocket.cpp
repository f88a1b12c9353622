#include <net/InetSocket.h>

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
	m_connected( false )
{
}

InetSocket::~InetSocket()
{
	if ( m_socket != -1 )
		::close( m_socket );
}

void InetSocket::connect( const lang::String& host, unsigned short port )
{
	char portText[16];
	std::snprintf( portText, sizeof(portText), "%d", int(port) );

	addrinfo hints;
	std::memset( &hints, 0, sizeof(hints) );
	hints.ai_family = AF_UNSPEC;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* list = nullptr;
	if ( ::getaddrinfo( host.c_str(), portText, &hints, &list ) != 0 || !list )
		lang::throwError( lang::Exception( lang::Format( "Failed to resolve address for {0}", host ) ) );

	int fd = -1;
	for ( addrinfo* a = list; a; a = a->ai_next )
	{
		fd = ::socket( a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol );
		if ( fd == -1 )
		{
			::freeaddrinfo( list );
			lang::throwError( lang::Exception( lang::Format( "Failed to create sockey to {0}", host ) ) );
		}
		if ( ::connect( fd, a->ai_addr, a->ai_addrlen ) == 0 )
			break;
		::close( fd );
		fd = -1;
	}
	::freeaddrinfo( list );
	if ( fd == -1 )
		lang::throwError( lang::Exception( lang::Format( "Could not connect to host {0}", host ) ) );

	// Without the time-outs a stalled peer would hold the caller forever: they must hold.
	timeval tv;
	tv.tv_sec = TIMEOUT_SECONDS;
	tv.tv_usec = 0;
	if ( ::setsockopt( fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv) ) != 0 ||
		::setsockopt( fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv) ) != 0 )
	{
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
	if ( n == -1 )
	{
		const int error = errno;
		lang::throwError( lang::Exception( lang::Format( "Send failed, error: {0}", error ) ) );
	}
	return int(n);
}

} // net
