/*
 * Runs the HTTP stream against a real socket on the loopback address and checks both the bytes it
 * sends and how it treats replies. Each test gives LoopbackServer a canned reply, constructs the
 * stream, which does the whole exchange, and then reads the buffered body or compares the
 * exception message. Failures surface from the constructor, so those tests never get a stream
 * object. Asking the server for its request joins its thread, so that has to wait until the client
 * has connected.
 */
#include "LoopbackServer.h"

#include <support/ReadAll.h>
#include <support/ThrownMessage.h>

#include <lang/Exception.h>
#include <lang/Format.h>
#include <net/Cancellation.h>
#include <net/HttpFileInputStream.h>

#include <gtest/gtest.h>
#include <memory>
#include <thread>

using nettest::LoopbackServer;

namespace
{

// The port is picked by the system for each server, so URLs have to be put together at run time.
std::string hostPort(const LoopbackServer& server) { return "127.0.0.1:" + std::to_string(server.port()); }

const std::string OK_REPLY = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello";

} // namespace

TEST(HttpFileInputStream, SendsTheRequestLinesExactly)
{
	struct Case
	{
		const char* agent;
		const char* extraLine;
	};
	// An empty agent leaves the User-Agent line out altogether instead of sending an empty one.
	for (const Case& c : {Case{"", ""}, Case{"Game/1.0", "User-Agent: Game/1.0\r\n"}})
	{
		LoopbackServer server(OK_REPLY);
		const std::string url = "http://" + hostPort(server) + "/update/check.php?version=1.2&lang=en";
		net::HttpFileInputStream in(url.c_str(), c.agent);
		// The whole text is compared, so the order of the header lines counts too. The Host line
		// carries the port, and the query string stays in the request target.
		EXPECT_EQ(server.request(),
			"GET /update/check.php?version=1.2&lang=en HTTP/1.1\r\n"
			"Host: " +
				hostPort(server) +
				"\r\n"
				"Accept: */*\r\n" +
				c.extraLine + "Connection: close\r\n\r\n");
		EXPECT_EQ(readAll(in), "hello");
	}
}

TEST(HttpFileInputStream, HostStartsAfterAnySchemeOrAtTheStart)
{
	for (const char* prefix : {"", "ftp://", "http://"})
	{
		LoopbackServer server(OK_REPLY);
		net::HttpFileInputStream in((prefix + hostPort(server) + "/a").c_str(), "");
		// 17 is the length of the expected first line, including its line break.
		EXPECT_EQ(server.request().substr(0, 17), "GET /a HTTP/1.1\r\n") << prefix;
		EXPECT_EQ(readAll(in), "hello");
	}
}

TEST(HttpFileInputStream, BodyWithLengthIsReadUpToItsLength)
{
	const std::string body(42, 'b');
	// The extra bytes arrive in the same reply, so only the declared length can keep them out of
	// the body.
	LoopbackServer server("HTTP/1.0 200 OK\r\nContent-Length: 42\r\n\r\n" + body + "trailing bytes beyond the body");
	net::HttpFileInputStream in((hostPort(server) + "/").c_str(), "");
	EXPECT_EQ(in.available(), 42);
	char buf[100];
	// Asking for one byte more than the body holds returns the 42 that exist, and the next read
	// returns 0.
	EXPECT_EQ(in.read(buf, 43), 42);
	EXPECT_EQ(std::string(buf, 42), body);
	EXPECT_EQ(in.read(buf, 10), 0);
	// available() reports the size of the body, not what is left, so it stays at 42 after
	// everything has been read.
	EXPECT_EQ(in.available(), 42);
	// Seeking is refused with false and no exception, even to the start.
	EXPECT_FALSE(in.seek(0, io::InputStream::SEEKMODE_BEGIN));
	EXPECT_FALSE(in.seek(5, io::InputStream::SEEKMODE_CURRENT));
	EXPECT_STREQ(in.toString().c_str(), "");
	EXPECT_EQ(messageOf([&] { in.read(buf, -1); }), "Invalid read size -1");
}

TEST(HttpFileInputStream, BodyWithoutLengthIsReadToTheClose)
{
	// A field name in other letter case is not the length.
	for (const char* field : {"", "content-length: 3\r\n"})
	{
		// Status 204 shows that success is not limited to 200. If the lower-case field were
		// honoured, the body would end after 3 bytes instead of 14.
		LoopbackServer server(std::string("HTTP/1.1 204 No Content\r\n") + field + "\r\nthe whole body");
		net::HttpFileInputStream in((hostPort(server) + "/x").c_str(), "");
		EXPECT_EQ(in.available(), 14) << field;
		char buf[20];
		// Skipping "the " leaves 10 of the 14 bytes.
		EXPECT_EQ(in.skip(4), 4);
		EXPECT_EQ(in.read(buf, 20), 10);
		EXPECT_EQ(std::string(buf, 10), "whole body");
		EXPECT_EQ(in.read(buf, 20), 0);
	}
}

TEST(HttpFileInputStream, OnlyWellFormedSuccessfulRepliesAreDocuments)
{
	struct Case
	{
		std::string reply;
		const char* message;
	};
	// An empty reply means the server closes without sending anything. A redirect is reported as a
	// failed status and is not followed. The size limit for a body is 16 MiB: 16777217 is one byte
	// more, and it is refused both as a declared length and, in the last case, as bytes actually
	// received without a length.
	const Case cases[] = {
		{"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found",
			"HTTP request for {url} failed with status 404"},
		{"HTTP/1.1 301 Moved\r\nLocation: /b\r\n\r\n", "HTTP request for {url} failed with status 301"},
		{"", "Bad HTTP reply from {url}"},
		{"<html>hello</html>\r\n\r\n", "Bad HTTP reply from {url}"},
		{"HTTP/1.1 2x0 OK\r\n\r\n", "Bad HTTP reply from {url}"},
		{"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\n", "Bad Content-Length in reply from {url}"},
		{"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n\r\n",
			"Bad Content-Length in reply from {url}"},
		{"HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\n\r\n", "Bad Content-Length in reply from {url}"},
		{"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n", "Bad Content-Length in reply from {url}"},
		{"HTTP/1.1 200 OK\r\nX-Filler: " + std::string(17000, 'f') + "\r\n\r\n",
			"HTTP reply header too long from {url}"},
		{"HTTP/1.1 200 OK\r\n\r\n" + std::string(16 * 1024 * 1024 + 1, 'z'), "HTTP reply body too long from {url}"},
	};
	for (const Case& c : cases)
	{
		LoopbackServer server(c.reply);
		const std::string url = "http://" + hostPort(server) + "/doc";
		std::string expected = c.message;
		// The marker is 5 characters long and stands in for the URL, whose port is known only now.
		// A message without it would make replace throw std::out_of_range.
		expected.replace(expected.find("{url}"), 5, url);
		EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(url.c_str(), ""); }), expected) << c.reply.substr(0, 60);
	}
}

TEST(HttpFileInputStream, HeaderCutShortStillGivesTheStream)
{
	// The server closes before the blank line that ends a header. The length line has still been
	// taken in, so available() gives the declared 7 although no body byte came.
	LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n");
	net::HttpFileInputStream in((hostPort(server) + "/").c_str(), "");
	EXPECT_EQ(in.available(), 7);
	char buf[8];
	EXPECT_EQ(in.read(buf, 8), 0);
}

TEST(HttpFileInputStream, UrlWithoutPathThrowsAfterConnecting)
{
	LoopbackServer server("");
	const std::string url = "http://" + hostPort(server);
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(url.c_str(), ""); }), "Missing filename in url " + url);
	// Nothing was sent before the throw. request() also joins the server thread, which would sit
	// out its 20 second wait if nobody had connected.
	EXPECT_EQ(server.request(), "");
}

TEST(HttpFileInputStream, ConnectionFailures)
{
	const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/a";
	EXPECT_EQ(
		messageOf([&] { net::HttpFileInputStream in(closed.c_str(), ""); }), "Could not connect to host 127.0.0.1");
	// The .invalid top-level domain is reserved and never resolves, so this does not depend on the
	// network.
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in("http://nonexistent.invalid/a", ""); }),
		"Failed to resolve address for nonexistent.invalid");
	// The ports are one above 65535, zero, and one with a letter after its digits.
	for (const char* url : {"http://127.0.0.1:99999/a", "http://127.0.0.1:0/a", "http://127.0.0.1:8x/a"})
		EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(url, ""); }), std::string("Invalid port in url ") + url);
}

TEST(HttpFileInputStream, ControlCharactersCannotAddRequestLines)
{
	// The line break would otherwise start a header line of its own. The message differs from that
	// of a failed connection, so the check comes before connecting.
	const char* url = "http://127.0.0.1:1/a\r\nX-Injected: 1";
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(url, ""); }), std::string("Invalid character in url ") + url);
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in("http://127.0.0.1:1/a", "agent\nX: 1"); }),
		"Invalid character in user agent agent\nX: 1");
}

TEST(HttpFileInputStream, StalledServerEndsInTheReceiveTimeOut)
{
	LoopbackServer server("", LoopbackServer::STALL);
	const std::string url = "http://" + hostPort(server) + "/slow";
	// Error 11 is EAGAIN on Linux, which a blocking receive gives when its time-out runs out.
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(url.c_str(), ""); }), "Receive failed, error: 11");
}

TEST(HttpFileInputStream, CancellingAbortsARequestAtOnceAndRefusesNewOnes)
{
	// Blocked in the receive of a stalled server: the cancel wakes it long before the time-out.
	LoopbackServer server("", LoopbackServer::STALL);
	const std::string url = "http://" + hostPort(server) + "/slow";
	net::Cancellation cancellation;
	std::string message;
	// The constructor blocks, so it runs in a thread of its own. message is written there and read
	// only after the join, so it needs no lock.
	std::thread request(
		[&] { message = messageOf([&] { net::HttpFileInputStream in(url.c_str(), "", &cancellation); }); });
	// Once the server has read the request, the client has finished sending and can only be
	// waiting for the reply.
	ASSERT_TRUE(server.waitForRequest());
	cancellation.cancel();
	request.join();
	EXPECT_EQ(message, "Connection to 127.0.0.1 cancelled");

	// Still cancelled: no connection is even tried; after reset one is again.
	const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/a";
	// Trying the closed port would give the "Could not connect" message, so this text shows that
	// the flag is looked at first.
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(closed.c_str(), "", &cancellation); }),
		"Connection to 127.0.0.1 cancelled");
	cancellation.reset();
	EXPECT_EQ(messageOf([&] { net::HttpFileInputStream in(closed.c_str(), "", &cancellation); }),
		"Could not connect to host 127.0.0.1");
}
