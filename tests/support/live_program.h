#ifndef ZUL_TESTS_SUPPORT_LIVE_PROGRAM_H_
#define ZUL_TESTS_SUPPORT_LIVE_PROGRAM_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zul::testing {

// A program run the test talks to while it runs: its standard input is a pipe the test writes
// keys into, its standard error goes to a file. Nothing is inherited but what is named.
class LiveProgram {
 public:
  struct Options {
    std::string program;
    std::vector<std::string> arguments;    // after the program name
    std::vector<std::string> environment;  // "NAME=value", the whole environment
    std::string working_dir;
    // Empty: standard error is a pipe that Errors() reads (no file size limit applies to it).
    std::string stderr_path = "/dev/null";
    long file_size_limit = -1;  // bytes, for RLIMIT_FSIZE; -1: none
    // SIGTERM reaches the program when the test process ends, also by a crash: for servers the
    // test starts, which must never outlive it.
    bool ends_with_test = false;
  };
  struct Ending {
    bool exited = false;
    int exit_status = -1;
    int signal = 0;
    bool timed_out = false;
    long peak_rss_kb = 0;
    std::chrono::milliseconds took{0};  // from the call to Wait
  };

  explicit LiveProgram(const Options& options);
  ~LiveProgram();  // kills the program when it still runs
  LiveProgram(const LiveProgram&) = delete;
  LiveProgram& operator=(const LiveProgram&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  void Type(std::string_view keys);
  // Ends the input: every later key wait answers Esc.
  void EndInput();
  // What the program wrote to standard error so far, when it goes to a pipe.
  const std::string& Errors();
  // Lifts the file size limit of the running program.
  bool LiftFileSizeLimit();
  void Signal(int signal_number);
  // Waits at most `limit` for the program to end; kills it after that.
  Ending Wait(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  int keys_fd_ = -1;
  int errors_fd_ = -1;
  std::string errors_;
};

// Polls `done` every 20 ms until it is true or `limit` passes; returns its last answer.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit);

// The environment zulprint needs for a session in `dir`, headless, plus the sanitizers' options.
std::vector<std::string> SessionEnvironment(const std::string& dir);

// `program` (zulprint) run headless on the session in `dir`, its standard error in `dir`'s
// "log.txt".
LiveProgram::Options SessionRun(const std::string& program, const std::string& dir);

}  // namespace zul::testing

#endif  // ZUL_TESTS_SUPPORT_LIVE_PROGRAM_H_
