#ifndef TESTS_NET_LOOPBACKSERVER_H
#define TESTS_NET_LOOPBACKSERVER_H

#include <arpa/inet.h>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace nettest
{

/**
 * A one-connection server on 127.0.0.1 for tests: it accepts one client, reads its request
 * up to the blank line, answers with a canned reply and closes. Every wait is bounded, so a
 * broken client never hangs the test.
 */
class LoopbackServer
{
public:
	enum Mode
	{
		REPLY, // send the reply, then close
		CLOSE, // close at once after accepting, without reading
		STALL, // read the request, send nothing, keep the connection until the client leaves
	};

	explicit LoopbackServer(const std::string& reply, Mode mode = REPLY) :
		m_reply(reply), m_mode(mode), m_listen(::socket(AF_INET, SOCK_STREAM, 0)), m_port(0)
	{
		sockaddr_in addr;
		std::memset(&addr, 0, sizeof(addr));
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t len = sizeof(addr);
		if (m_listen >= 0 && ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
			::listen(m_listen, 4) == 0 && ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
			m_port = ntohs(addr.sin_port);
		m_thread = std::thread([this] { serve(); });
	}

	~LoopbackServer()
	{
		if (m_thread.joinable())
			m_thread.join();
		if (m_listen >= 0)
			::close(m_listen);
	}

	int port() const { return m_port; }

	/** The request the client sent (waits until the server is done). */
	const std::string& request()
	{
		if (m_thread.joinable())
			m_thread.join();
		return m_request;
	}

	/** Waits (bounded) until the request has been read, without waiting for the server to end. */
	bool waitForRequest()
	{
		std::unique_lock<std::mutex> lock(m_mutex);
		return m_read.wait_for(lock, std::chrono::milliseconds(WAIT_MS), [this] { return m_requestRead; });
	}

	/** A port on 127.0.0.1 where nobody listens. */
	static int closedPort()
	{
		LoopbackServer none("", CLOSE);
		const int port = none.port();
		// Connecting once lets the server thread finish; then the socket is closed.
		const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in addr;
		std::memset(&addr, 0, sizeof(addr));
		addr.sin_family = AF_INET;
		addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		addr.sin_port = htons(uint16_t(port));
		::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
		::close(fd);
		return port;
	}

private:
	enum
	{
		WAIT_MS = 20000
	};

	std::string m_reply;
	Mode m_mode;
	int m_listen;
	int m_port;
	std::string m_request;
	std::thread m_thread;
	std::mutex m_mutex;
	std::condition_variable m_read;
	bool m_requestRead = false;

	static bool wait(int fd, short events)
	{
		pollfd p = {fd, events, 0};
		return ::poll(&p, 1, WAIT_MS) == 1;
	}

	void serve()
	{
		if (m_port == 0 || !wait(m_listen, POLLIN))
			return;
		const int fd = ::accept(m_listen, nullptr, nullptr);
		if (fd < 0)
			return;
		if (m_mode != CLOSE)
		{
			char buf[1024];
			while (m_request.find("\r\n\r\n") == std::string::npos && m_request.size() < 65536 && wait(fd, POLLIN))
			{
				const ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
				if (n <= 0)
					break;
				m_request.append(buf, size_t(n));
			}
		}
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			m_requestRead = true;
		}
		m_read.notify_all();
		if (m_mode == REPLY)
		{
			size_t sent = 0;
			while (sent < m_reply.size() && wait(fd, POLLOUT))
			{
				const ssize_t n = ::send(fd, m_reply.data() + sent, m_reply.size() - sent, MSG_NOSIGNAL);
				if (n <= 0)
					break;
				sent += size_t(n);
			}
		}
		else if (m_mode == STALL)
		{
			char c;
			while (wait(fd, POLLIN) && ::recv(fd, &c, 1, 0) > 0)
				;
		}
		::close(fd);
	}
};

} // nettest

#endif
