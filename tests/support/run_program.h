#ifndef ZUL_TESTS_SUPPORT_RUN_PROGRAM_H_
#define ZUL_TESTS_SUPPORT_RUN_PROGRAM_H_

#include <string>
#include <vector>

namespace zul::testing {

// One run of an external program, described in full: nothing is inherited from the caller's
// environment, working folder or standard streams.
struct ProgramRun {
  std::string program;                   // path of the executable
  std::vector<std::string> arguments;    // after the program name
  std::vector<std::string> environment;  // "NAME=value" entries, the whole environment
  std::string working_dir;               // empty: the caller's
  std::string stdin_path = "/dev/null";
  std::string stdout_path = "/dev/null";  // created or emptied
  std::string stderr_path = "/dev/null";  // created or emptied
  int timeout_seconds = 60;               // then the program is killed
  // Run as root, the program runs as the user nobody instead, so that file permissions bind: a
  // copy of it, which nobody can reach wherever the build lies. The standard files are opened
  // before, as root.
  bool unprivileged = false;
};

struct ProgramResult {
  bool started = false;    // false: `error` says why (the program could not be run at all)
  bool timed_out = false;  // killed after timeout_seconds
  bool exited = false;     // ended by exit(); `exit_status` is valid
  int exit_status = -1;
  int signal = 0;  // the signal that ended it, when it did not exit
  std::string error;
};

// Runs the program and waits for it (at most timeout_seconds).
ProgramResult RunProgram(const ProgramRun& run);

// "exit status 3", "killed by signal 11", "timed out", or the start error: for test messages.
std::string Describe(const ProgramResult& result);

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_RUN_PROGRAM_H_
