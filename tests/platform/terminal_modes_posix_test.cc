#include "platform/terminal_modes_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace zul {
namespace {

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Run by a process group in the terminal's background that has no parent in the session: every
// change of the terminal's settings fails there, though reading them works. Answers 'y' on
// `report` when the terminal was not taken and its settings stayed as they were.
void TryToTake(int terminal, int report) {
  termios before{};
  termios after{};
  bool left_alone = tcgetattr(terminal, &before) == 0;
  {
    TerminalModes modes(terminal, terminal);
    left_alone = left_alone && !modes.taken();
  }
  left_alone = left_alone && tcgetattr(terminal, &after) == 0 && SameSettings(before, after);
  const char answer = left_alone ? 'y' : 'n';
  (void)!write(report, &answer, 1);
}

TEST(TerminalModes, ATerminalThatRefusesItsModesIsLeftAsItWas) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const char* slave_name = ptsname(master);
  ASSERT_NE(slave_name, nullptr);
  int report[2];
  ASSERT_EQ(pipe(report), 0);

  const pid_t leader = fork();
  ASSERT_GE(leader, 0);
  if (leader == 0) {
    // A session of its own, whose controlling terminal is the pseudo-terminal; it lasts until
    // every other holder of the report pipe has ended.
    close(report[0]);
    setsid();
    const int slave = open(slave_name, O_RDWR);
    if (slave < 0) _exit(1);
    int done[2];
    if (pipe(done) != 0) _exit(1);
    const pid_t middle = fork();
    if (middle == 0) {
      // The group's parent leaves at once, so that nobody in the session can stop or continue
      // the group.
      const pid_t parent = getpid();
      if (fork() == 0) {
        setpgid(0, 0);
        close(done[0]);
        while (getppid() == parent) usleep(1000);
        TryToTake(slave, report[1]);
        _exit(0);
      }
      _exit(0);
    }
    close(done[1]);
    close(report[1]);
    int status = 0;
    waitpid(middle, &status, 0);
    char byte;
    while (read(done[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  close(report[1]);
  // Only a guard against a process that got stopped instead: the answer comes at once.
  pollfd wait_for{report[0], POLLIN, 0};
  ASSERT_EQ(poll(&wait_for, 1, 30000), 1);
  char answer = 0;
  EXPECT_EQ(read(report[0], &answer, 1), 1);
  EXPECT_EQ(answer, 'y');
  int status = 0;
  EXPECT_EQ(waitpid(leader, &status, 0), leader);
  close(report[0]);
  close(master);
}

}  // namespace
}  // namespace zul
