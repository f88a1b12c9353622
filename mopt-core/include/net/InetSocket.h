#ifndef NET_INETSOCKET_H
#define NET_INETSOCKET_H

#include <lang/Object.h>
#include <lang/String.h>

namespace net
{

class Cancellation;

/**
 * TCP client socket with name resolution and 10-second send and receive time-outs.
 * Sends never raise SIGPIPE: a closed peer makes send fail with an error instead.
 */
class InetSocket : public lang::Object
{
public:
	/** Not connected, no descriptor. */
	InetSocket();

	/** Closes the descriptor when there is one. */
	~InetSocket() override;

	/**
	 * Resolves host and connects to the first of its addresses that accepts. Throws on failure.
	 * With a cancellation (not owned; it must outlive the socket), cancelling it aborts the
	 * connect and every later send and receive with "Connection to {0} cancelled".
	 */
	void connect(const lang::String& host, unsigned short port, Cancellation* cancellation = nullptr);

	/** One receive of up to size bytes; 0 when the peer closed. Throws when it fails or times out. */
	int recv(char* buf, int size);

	/** One send of up to size bytes; returns the count sent. Throws when it fails or times out. */
	int send(const char* buf, int size);

private:
	int m_socket;
	bool m_connected;
	Cancellation* m_cancellation;
	lang::String m_host;

	[[noreturn]] void throwCancelled() const;
	bool cancelled() const;

	InetSocket(const InetSocket&) = delete;
	InetSocket& operator=(const InetSocket&) = delete;
};

} // net

#endif
