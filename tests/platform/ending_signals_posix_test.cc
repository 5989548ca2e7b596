#include "platform/ending_signals_posix.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace zul {
namespace {

void DoNothing() {}

void (*HandlerOf(int signal_number))(int) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler;
}

// The handlers come with the first action and go with the last; a signal ignored before them
// stays ignored all along (a run started with nohup keeps ignoring SIGHUP).
TEST(EndingSignals, IgnoredSignalsStayIgnored) {
  struct sigaction saved_hup {};
  struct sigaction saved_term {};
  sigaction(SIGHUP, nullptr, &saved_hup);
  sigaction(SIGTERM, nullptr, &saved_term);
  signal(SIGHUP, SIG_IGN);
  signal(SIGTERM, SIG_DFL);

  AddEndingAction(DoNothing);
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  EXPECT_NE(HandlerOf(SIGTERM), SIG_DFL);
  RemoveEndingAction(DoNothing);
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  EXPECT_EQ(HandlerOf(SIGTERM), SIG_DFL);

  sigaction(SIGHUP, &saved_hup, nullptr);
  sigaction(SIGTERM, &saved_term, nullptr);
}

}  // namespace
}  // namespace zul
