/*
 * Starts a program with fork and execve. Its standard input is a pipe and its output is discarded.
 * Its standard error goes to a file or a non-blocking pipe, and its environment holds only what
 * Options lists. The parent keeps the pipe ends and the pid: Type and EndInput write to and close
 * the keys pipe, and Errors drains the error pipe. Wait reaps the program and sets pid_ to -1, so
 * the destructor neither kills it nor waits for it again.
 */
#include "support/live_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace zul::testing {

LiveProgram::LiveProgram(const Options& options) {
  std::vector<std::string> texts{options.program};
  texts.insert(texts.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  // Copied into locals because execve wants char*, and the strings must outlive the fork.
  std::vector<std::string> environment = options.environment;
  std::vector<char*> envp;
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  int keys[2];
  // A pipe failure returns before fork, leaving pid_ at -1 so started() is false.
  if (::pipe2(keys, O_CLOEXEC) != 0) return;
  int errors[2] = {-1, -1};
  if (options.stderr_path.empty() && ::pipe2(errors, O_CLOEXEC) != 0) return;
  const pid_t test = ::getpid();
  pid_ = ::fork();
  if (pid_ == 0) {
    // Checking the parent's pid after prctl catches a test that died before the call, when no
    // signal would ever come.
    if (options.ends_with_test &&
        (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != test)) {
      ::_exit(127);
    }
    int err = errors[1] >= 0
                  ? errors[1]
                  : ::open(options.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int out = ::open("/dev/null", O_WRONLY);
    // Any setup failure exits with 127, which Wait reports as an exit with status 127.
    if (err < 0 || out < 0 || ::dup2(keys[0], 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
      ::_exit(127);
    if (!options.working_dir.empty() && ::chdir(options.working_dir.c_str()) != 0) ::_exit(127);
    if (options.file_size_limit >= 0) {
      rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                      static_cast<rlim_t>(options.file_size_limit)};
      // Raising it again later needs the hard limit high: only the soft one is set low.
      limit.rlim_max = RLIM_INFINITY;
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(keys[0]);
  keys_fd_ = keys[1];
  if (errors[1] >= 0) {
    ::close(errors[1]);
    errors_fd_ = errors[0];
    ::fcntl(errors_fd_, F_SETFL, O_NONBLOCK);
  }
}

const std::string& LiveProgram::Errors() {
  char buffer[4096];
  ssize_t got;
  // The loop stops at 0 or at -1, including EAGAIN from the non-blocking pipe when nothing more is
  // waiting.
  while (errors_fd_ >= 0 && (got = ::read(errors_fd_, buffer, sizeof buffer)) > 0) {
    errors_.append(buffer, static_cast<size_t>(got));
  }
  return errors_;
}

LiveProgram::~LiveProgram() {
  if (keys_fd_ >= 0) ::close(keys_fd_);
  if (errors_fd_ >= 0) ::close(errors_fd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
}

void LiveProgram::Type(std::string_view keys) {
  while (!keys.empty() && keys_fd_ >= 0) {
    ssize_t done = ::write(keys_fd_, keys.data(), keys.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    keys.remove_prefix(static_cast<size_t>(done));
  }
}

void LiveProgram::EndInput() {
  if (keys_fd_ >= 0) ::close(keys_fd_);
  keys_fd_ = -1;
}

bool LiveProgram::LiftFileSizeLimit() {
  rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
  return ::prlimit(pid_, RLIMIT_FSIZE, &none, nullptr) == 0;
}

void LiveProgram::Signal(int signal_number) {
  if (pid_ > 0) ::kill(pid_, signal_number);
}

LiveProgram::Ending LiveProgram::Wait(std::chrono::milliseconds limit) {
  Ending ending;
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  rusage usage = {};
  for (;;) {
    // WNOHANG lets the loop check the time every 5 ms; past the limit the program is killed and
    // waited for.
    pid_t done = ::wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) break;
    if (std::chrono::steady_clock::now() - start > limit) {
      ::kill(pid_, SIGKILL);
      ::wait4(pid_, &status, 0, &usage);
      ending.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  pid_ = -1;
  ending.took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // ru_maxrss is in kilobytes on Linux.
  ending.peak_rss_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) {
    ending.exited = true;
    ending.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.signal = WTERMSIG(status);
  }
  return ending;
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Asks once more after the deadline, so a condition met during the last sleep still counts.
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::vector<std::string> SessionEnvironment(const std::string& dir) {
  // dir is joined without a separator, so it must end in a slash.
  std::vector<std::string> environment = {
      "ZULTMP=" + dir,      "ZULTERM=" + dir, "ZULEXE=" + dir + "bin/",
      "PATH=/usr/bin:/bin", "TERM=dumb",      "LC_ALL=C.UTF-8"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  return environment;
}

LiveProgram::Options SessionRun(const std::string& program, const std::string& dir) {
  LiveProgram::Options options;
  options.program = program;
  options.environment = SessionEnvironment(dir);
  options.working_dir = dir;
  options.stderr_path = dir + "log.txt";
  return options;
}

}  // namespace zul::testing
