#include "platform/job_process_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/ending_signals_posix.h"

namespace zul {
namespace {

// The process groups of the job processes still running, for the ending signal's handler,
// which reaches nothing but static storage; 0 where free. A job process that finds no room
// still dies with this program, by its parent-death signal.
std::array<volatile sig_atomic_t, 8> running_groups{};

void EndRunningGroups() {
  for (volatile sig_atomic_t& group : running_groups) {
    if (group > 0) ::kill(-group, SIGKILL);
  }
}

// Makes `fd` the descriptor `target` of the program to come, kept open across exec.
bool MoveTo(int fd, int target) {
  if (fd == target) return ::fcntl(fd, F_SETFD, 0) == 0;
  return ::dup2(fd, target) == target;
}

// The child's side, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeJob(char* const argv[], int input, int output, int errors, pid_t parent,
                            int report) {
  ::setpgid(0, 0);
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent) {
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal_number : {SIGPIPE, SIGXFSZ, SIGINT, SIGHUP, SIGQUIT, SIGTERM, SIGTSTP}) {
      ::sigaction(signal_number, &defaults, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (MoveTo(input, STDIN_FILENO) && (output < 0 || MoveTo(output, STDOUT_FILENO)) &&
        MoveTo(errors, STDERR_FILENO)) {
      ::execvp(argv[0], argv);
    }
  }
  const int error = errno;
  (void)!::write(report, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

int StartJobProcess(char* const argv[], int input, int output, int errors, pid_t* pid) {
  // The child tells here why it could not start; an exec that succeeds closes it empty.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) BecomeJob(argv, input, output, errors, parent, report[1]);
  const int fork_error = errno;
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return fork_error;
  }
  // Set on both sides, so that the group exists whichever runs first.
  ::setpgid(child, child);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return error;
  }
  {
    EndingSignalsHeld held;
    for (volatile sig_atomic_t& group : running_groups) {
      if (group == 0) {
        group = child;
        break;
      }
    }
  }
  AddEndingAction(EndRunningGroups);
  *pid = child;
  return 0;
}

void EndJobProcess(pid_t pid) {
  if (pid > 0) ::kill(-pid, SIGKILL);
}

void ForgetJobProcess(pid_t pid) {
  EndingSignalsHeld held;
  bool any = false;
  for (volatile sig_atomic_t& group : running_groups) {
    if (group == pid) group = 0;
    any = any || group != 0;
  }
  if (!any) RemoveEndingAction(EndRunningGroups);
}

}  // namespace zul
