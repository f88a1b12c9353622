#include <net/InetSocket.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include "TcpConnection.h"

#include <cerrno>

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
		tcp::close( m_socket );
}

void InetSocket::connect( const lang::String& host, unsigned short port )
{
	int handle = -1;
	switch ( tcp::connect( host.c_str(), port, TIMEOUT_SECONDS, &handle ) )
	{
	case tcp::CONNECTED:
		break;
	case tcp::UNRESOLVED:
		lang::throwError( lang::Exception( lang::Format( "Failed to resolve address for {0}", host ) ) );
	case tcp::NO_SOCKET:
		lang::throwError( lang::Exception( lang::Format( "Failed to create sockey to {0}", host ) ) );
	case tcp::UNREACHABLE:
		lang::throwError( lang::Exception( lang::Format( "Could not connect to host {0}", host ) ) );
	}
	m_socket = handle;
	m_connected = true;
}

int InetSocket::recv( char* buf, int size )
{
	if ( !m_connected )
		lang::throwError( lang::Exception( lang::Format( "Trying to recv from unconnected socket" ) ) );
	if ( size < 0 )
		lang::throwError( lang::Exception( lang::Format( "Receive failed, error: {0}", EINVAL ) ) );

	int error = 0;
	const int n = tcp::receive( m_socket, buf, size, &error );
	if ( n == -1 )
		lang::throwError( lang::Exception( lang::Format( "Receive failed, error: {0}", error ) ) );
	return n;
}

int InetSocket::send( const char* buf, int size )
{
	if ( !m_connected )
		lang::throwError( lang::Exception( lang::Format( "Trying to send to unconnected socket" ) ) );
	if ( size < 0 )
		lang::throwError( lang::Exception( lang::Format( "Send failed, error: {0}", EINVAL ) ) );

	int error = 0;
	const int n = tcp::send( m_socket, buf, size, &error );
	if ( n == -1 )
		lang::throwError( lang::Exception( lang::Format( "Send failed, error: {0}", error ) ) );
	return n;
}

} // net
