/*
 * Checks the socket layer below the HTTP stream: refusal without a connection, the byte counts
 * returned by send and recv, and a peer that has gone away. Errors arrive as exceptions, while an
 * orderly close by the peer is a return value of 0.
 */
#include "LoopbackServer.h"

#include <support/ThrownMessage.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <net/InetSocket.h>
#include <net/InetStream.h>

#include <gtest/gtest.h>
#include <vector>

using nettest::LoopbackServer;

TEST(InetSocket, UnconnectedSocketRefusesTraffic)
{
	net::InetSocket socket;
	char buf[4];
	EXPECT_EQ(messageOf([&] { socket.recv(buf, 4); }), "Trying to recv from unconnected socket");
	EXPECT_EQ(messageOf([&] { socket.send(buf, 4); }), "Trying to send to unconnected socket");
}

TEST(InetStream, WholeBuffersPassAndZeroSizesReturnZero)
{
	LoopbackServer server("0123456789");
	net::InetStream stream("127.0.0.1", (unsigned short)server.port());
	char buf[16];
	EXPECT_EQ(stream.send(buf, 0), 0);
	// The blank line matters, because the server replies only after it has seen one.
	EXPECT_EQ(stream.send("req\r\n\r\n", 7), 7);
	EXPECT_EQ(stream.recv(buf, 4), 4);
	EXPECT_EQ(stream.recv(buf + 4, 0), 0);
	EXPECT_EQ(stream.recv(buf + 4, 16), 6);
	EXPECT_EQ(std::string(buf, 10), "0123456789");
	EXPECT_EQ(stream.recv(buf, 16), 0);
	EXPECT_EQ(server.request(), "req\r\n\r\n");
}

TEST(InetStream, SendingToAClosedPeerFailsWithoutASignal)
{
	LoopbackServer server("", LoopbackServer::CLOSE);
	net::InetStream stream("localhost", (unsigned short)server.port());
	server.request(); // the server has closed its end
	const std::vector<char> block(1 << 16, 'x');
	std::string message;
	// The first sends can succeed because the system only buffers them. The error shows once the
	// peer's reset has arrived, so blocks of 65536 bytes are sent until one fails.
	for (int i = 0; i < 100 && message.empty(); ++i)
	{
		try
		{
			stream.send(block.data(), int(block.size()));
		}
		catch (const lang::Throwable& e)
		{
			message = e.getMessage().format().c_str();
		}
	}
	// On Linux 32 is EPIPE and 104 is ECONNRESET; which one comes depends on timing. An
	// unsuppressed SIGPIPE would end the whole test process instead.
	EXPECT_TRUE(message == "Send failed, error: 32" || message == "Send failed, error: 104") << message;
}
