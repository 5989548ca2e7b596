// Threads the program starts never take a signal from outside: one that ends the program waits
// for the main thread's held section, also while a host look-up outlives its deadline.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/clock.h"
#include "platform/ending_signals_posix.h"
#include "platform/host_lookup_posix.h"
#include "platform/io_posix.h"
#include "platform/thread_start.h"

namespace zul {
namespace {

// A resolver that never answers.
class SilentLookup : public HostLookup {
 public:
  HostLookupResult Find(const std::string& /*host*/, const std::string& /*port*/) override {
    for (;;) ::pause();
  }
};

bool Pending(int signal_number) {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, signal_number) == 1;
}

// In a child process: a look-up given up at its deadline goes on on its thread; the main thread
// holds the ending signals, as around the window file, and SIGTERM comes. The held section
// finishes (the signal waits as pending for the main thread), and only then the signal ends the
// child.
TEST(StartThread, EndingSignalWaitsForTheHeldSectionWhileALookUpGoesOn) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    static SilentLookup lookup;
    SteadyClock clock;
    const BoundedLookup looked =
        LookUpWithin(lookup, "printer", "9100", Deadline(clock, 10), WaitCompanions{});
    if (looked.kind != BoundedLookup::kTimedOut) ::_exit(3);
    {
      EndingSignalsHeld held;
      ::kill(::getpid(), SIGTERM);
      // A thread that took it would have ended the process by now; the main thread has it
      // waiting instead.
      while (!Pending(SIGTERM)) ::usleep(1000);
      (void)!::write(report[1], "held section done", 17);
    }
    ::_exit(4);  // never reached: the signal ends the child as the section ends
  }
  ::close(report[1]);
  std::string told;
  char buffer[64];
  for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) {
    told.append(buffer, static_cast<size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(told, "held section done");
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace zul
