/*
 * Starts real programs through pf::ChildProcess and checks what they receive, how they take
 * signals and how their end is seen. The first two tests reap the child themselves with waitpid on
 * the returned pid. The last one hands its pid to watch instead and learns the wait status from a
 * callback on another thread.
 */
#include <gtest/gtest.h>
#include <pf/linux/ChildProcess.h>
#include <pf/linux/XdgOpenUrlOpener.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(ChildProcessTest, ArgumentsReachTheProgramExactlyWithoutAShell)
{
	const std::string dir = std::string(std::getenv("MOPT_TEST_TMP")) + "/pf-child";
	mkdir(dir.c_str(), 0700);
	const std::string out = dir + "/args.txt";
	const std::string marker = dir + "/injected";
	unlink(out.c_str());
	unlink(marker.c_str());

	const std::vector<std::string> args = {
		out, "http://x/?a=1;touch " + marker, "$(touch " + marker + ")", "a b", "-n"};
	// sh -c binds the first operand after the script to $0, so args[0] names the output file and
	// "$@" covers args[1] to args[4].
	const pid_t pid = pf::ChildProcess::spawn("/bin/sh",
		{"-c", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0\"", args[0], args[1], args[2], args[3],
			args[4]});
	ASSERT_GT(pid, 0);
	int status = 0;
	ASSERT_EQ(pid, waitpid(pid, &status, 0));
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

	std::ifstream in(out);
	std::stringstream s;
	s << in.rdbuf();
	EXPECT_EQ(args[1] + "\n" + args[2] + "\n" + args[3] + "\n" + args[4] + "\n", s.str());
	EXPECT_NE(0, access(marker.c_str(), F_OK));
}

TEST(ChildProcessTest, SignalsTheParentIgnoresAreHandledAsUsualInTheChild)
{
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	struct sigaction saved = {};
	// An ignored signal stays ignored across exec, so the parent must ignore SIGTERM while spawn
	// runs. The old action returns before an assertion can leave the test.
	sigaction(SIGTERM, &ignore, &saved);
	// A child that would outlive an ignored SIGTERM sleeps on; one that keeps the default ends.
	const pid_t pid = pf::ChildProcess::spawn("/bin/sh", {"-c", "kill -TERM $$; sleep 30"});
	sigaction(SIGTERM, &saved, nullptr);
	ASSERT_GT(pid, 0);
	int status = 0;
	ASSERT_EQ(pid, waitpid(pid, &status, 0));
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(ChildProcessTest, AMissingProgramIsReportedAsNotStarted)
{
	EXPECT_EQ(-1, pf::ChildProcess::spawn("/nonexistent/xdg-open", {"http://example.com/"}));
	EXPECT_EQ(-1, pf::ChildProcess::spawn("no-such-program-anywhere", {}));
	pf::XdgOpenUrlOpener opener("/nonexistent/xdg-open");
	EXPECT_FALSE(opener.open("http://example.com/"));
	EXPECT_TRUE(pf::XdgOpenUrlOpener("true").open("http://example.com/"));
}

TEST(ChildProcessTest, ChildrenThatEndWithTheProcessAreEndedAndReported)
{
	// Shared with the watcher thread, which may outlive a failed test.
	const auto reported = std::make_shared<std::atomic<int>>(-1);
	const pid_t pid = pf::ChildProcess::spawn("sleep", {"30"});
	ASSERT_GT(pid, 0);
	pf::ChildProcess::watch(
		pid, [reported](int status) { *reported = status; }, true);
	pf::ChildProcess::endAll();
	// Waits at most 2000 times 5 ms, about ten seconds and well short of the 30 s sleep. The
	// starting value -1 marks a status that has not arrived.
	for (int i = 0; i < 2000 && *reported < 0; ++i)
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	const int status = *reported;
	ASSERT_GE(status, 0);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}
