#ifndef UPDATENOTICE_H
#define UPDATENOTICE_H

#include <lang/Ptr.h>
#include <lang/String.h>
#include <lang/Thread.h>
#include <net/Cancellation.h>
#include <atomic>

/**
 * The update notice: asks the update service (UpdateNoticeSettings) for the latest version of the
 * game on a worker thread and keeps a well-formed answer until the frame takes it. One worker at
 * a time; a new request cancels and ends the running one first.
 */
class UpdateNotice
{
public:
	UpdateNotice();
	/** Cancels a running request and waits for its worker. */
	~UpdateNotice();

	/**
	 * Asks for the latest version after the game's version text (sent percent-encoded) on a new
	 * worker; nothing without an update host. A running request is cancelled first.
	 */
	void request(const lang::String& version);
	/** Replaces the worker by one that does nothing. */
	void startIdle();
	/** Cancels a running request and waits for its worker, never its time-outs. */
	void stop();
	/** Waits until the running worker has ended, without cancelling it. */
	void wait();
	/**
	 * The answer, once: true with the latest version and its address when one has arrived since
	 * the last take (which it clears before answering), else false.
	 */
	bool take(lang::String& latest, lang::String& url);

	/** The request's worker body: reads the reply at url and leaves a well-formed answer. */
	void latestVersionProc(lang::String url);
	/** The body of the idle worker: does nothing. */
	void updateCheckProc();

private:
	// Written by the worker: the texts before the flag (release), read by the frame after the
	// flag (acquire).
	std::atomic<bool> m_versionReceived;
	lang::String m_latestVersion;
	lang::String m_latestVersionUrl;
	/** Aborts the running request's network wait (declared before its thread). */
	net::Cancellation m_versionCancellation;
	lang::Ptr<lang::Thread> m_versionThread;

	UpdateNotice(const UpdateNotice&) = delete;
	UpdateNotice& operator=(const UpdateNotice&) = delete;
};

#endif
