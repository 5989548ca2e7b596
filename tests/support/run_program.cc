/*
 * Runs an external program whose whole environment, standard streams and user come from
 * ProgramRun. The parent forks; the child opens the files, may drop to the user nobody, and execs,
 * reporting any failure as an errno through a close-on-exec pipe. From that pipe the parent learns
 * whether the start worked, then polls waitpid every 5 ms until the program ends or the deadline
 * passes, when it is killed. Describe turns the result into a short text.
 */
#include "support/run_program.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/temp_dir.h"

namespace zul::testing {
namespace {

// The pointers point into `texts`, which must outlive them and stay unchanged; the trailing null
// ends the list, as execve needs.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// _exit skips the atexit handlers and stream flushing of the process copied from the parent; the
// parent learns of the failure through the pipe, not the 127.
[[noreturn]] void FailChild(int report, int error) {
  (void)!::write(report, &error, sizeof error);
  ::_exit(127);
}

// Child side after fork: only async-signal-safe calls. Reports a failure through `report`.
[[noreturn]] void StartChild(const ProgramRun& run, char* const* argv, char* const* envp,
                             int report) {
  // Close-on-exec, so that only the copies made by dup2 reach the program.
  int in = ::open(run.stdin_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) FailChild(report, errno);
  int out = ::open(run.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) FailChild(report, errno);
  int err = ::open(run.stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (err < 0) FailChild(report, errno);
  // After dup2 the O_CLOEXEC originals close at exec, leaving the program only descriptors 0, 1
  // and 2 from these files.
  if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) FailChild(report, errno);
  if (run.unprivileged && ::geteuid() == 0) {
    constexpr uid_t kNobody = 65534;
    // Groups are dropped first and the gid before the uid, since after setuid the process can no
    // longer change them.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      FailChild(report, errno);
  }
  if (!run.working_dir.empty() && ::chdir(run.working_dir.c_str()) != 0) FailChild(report, errno);
  ::execve(run.program.c_str(), argv, envp);
  FailChild(report, errno);
}

}  // namespace

ProgramResult RunProgram(const ProgramRun& given) {
  ProgramResult result;
  ProgramRun run = given;
  std::unique_ptr<TempDir> copy_folder;
  // A copy is needed only when root drops to nobody, who might not reach the original path.
  if (run.unprivileged && ::geteuid() == 0) {
    // The build may lie under a folder only root may enter (a clone in /root).
    copy_folder = std::make_unique<TempDir>();
    const std::string copy =
        copy_folder->path() + std::filesystem::path(run.program).filename().string();
    std::error_code error;
    std::filesystem::copy_file(run.program, copy, error);
    if (error || ::chmod(copy_folder->path().c_str(), 0755) != 0 ||
        ::chmod(copy.c_str(), 0755) != 0) {
      result.error = "cannot copy " + run.program + " where the user nobody reaches it";
      return result;
    }
    run.program = copy;
  }
  std::vector<std::string> argument_texts{run.program};
  argument_texts.insert(argument_texts.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> environment_texts = run.environment;
  std::vector<char*> argv = PointersTo(argument_texts);
  std::vector<char*> envp = PointersTo(environment_texts);

  // The child writes errno here when it cannot start; a successful exec closes it empty.
  int report[2];
  // Both ends are close-on-exec, so a successful exec closes the child's write end and the
  // parent's read returns 0.
  if (::pipe2(report, O_CLOEXEC) != 0) {
    result.error = std::string("pipe: ") + ::strerror(errno);
    return result;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    result.error = std::string("fork: ") + ::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return result;
  }
  if (pid == 0) StartChild(run, argv.data(), envp.data(), report[1]);
  ::close(report[1]);
  int child_error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &child_error, sizeof child_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // got is 0 after a successful exec and sizeof(int) when the child reported an errno; a read
  // error of -1 also counts as started.
  result.started = got <= 0;
  if (!result.started) result.error = std::string("cannot start: ") + ::strerror(child_error);

  // The timeout counts from the end of the start report, and a child that failed to start is still
  // reaped by the loop below.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeout_seconds);
  int status = 0;
  while (true) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      result.error = std::string("waitpid: ") + ::strerror(errno);
      return result;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      // A blocking wait after SIGKILL reaps the child, so its status shows the signal.
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // These fields are filled on timeout too, and then signal is SIGKILL.
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

std::string Describe(const ProgramResult& result) {
  // A start failure is checked first, because such a child still exits with status 127 and would
  // otherwise read as an exit status.
  if (!result.started) return result.error;
  if (result.timed_out) return "timed out";
  if (result.exited) return "exit status " + std::to_string(result.exit_status);
  if (result.signal != 0) return "killed by signal " + std::to_string(result.signal);
  // For example, a failed waitpid leaves exited false and signal 0, so its error text is returned.
  return result.error.empty() ? "ended in an unknown way" : result.error;
}

}  // namespace zul::testing
