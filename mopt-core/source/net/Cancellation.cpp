#include <net/Cancellation.h>
#include "TcpConnection.h"

namespace net
{

Cancellation::Cancellation() : m_cancelled(false), m_descriptor(-1) {}

Cancellation::~Cancellation() {}

void Cancellation::cancel()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_cancelled = true;
	// The socket keeps its descriptor open until it has unwatched it, so this one is still ours.
	if (m_descriptor != -1)
		tcp::shutdown(m_descriptor);
}

bool Cancellation::cancelled() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_cancelled;
}

void Cancellation::reset()
{
	std::lock_guard<std::mutex> lock(m_mutex);
	m_cancelled = false;
}

bool Cancellation::watch(int descriptor)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (m_cancelled)
		return false;
	m_descriptor = descriptor;
	return true;
}

void Cancellation::unwatch(int descriptor)
{
	std::lock_guard<std::mutex> lock(m_mutex);
	if (m_descriptor == descriptor)
		m_descriptor = -1;
}

} // net
