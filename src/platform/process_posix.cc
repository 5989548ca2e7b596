/*
 * Starts a program by its exact path, with no PATH search and only its own name as argument, then
 * waits for it and turns the wait status into a ProcessEnd.
 */
#include "platform/process_posix.h"

#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/errno_faults.h"
#include "platform/spawn_attributes_posix.h"

extern char** environ;

namespace zul {

ProcessEnd PosixProcessRunner::RunAndWait(const std::string& program) {
  // An empty program name is reported as ENOENT without spawning anything.
  if (program.empty()) return {ProcessEnd::kNotStarted, 0, SystemErrorText(ENOENT)};
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid;
  SpawnAttributes attributes;
  int error = posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), argv, environ);
  if (error != 0) return {ProcessEnd::kNotStarted, 0, SystemErrorText(error)};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    // A wait that fails other than by EINTR returns a default ProcessEnd, which reads as an exit
    // with status 0.
    if (errno != EINTR) return {};
  }
  if (WIFSIGNALED(status)) {
    return {ProcessEnd::kKilled, WTERMSIG(status), ::strsignal(WTERMSIG(status))};
  }
  return {ProcessEnd::kExited, WEXITSTATUS(status)};
}

}  // namespace zul
