#include "platform/process_posix.h"

#include <sys/wait.h>

#include <cerrno>

#include "platform/spawn_attributes_posix.h"

extern char** environ;

namespace zul {

bool PosixProcessRunner::RunAndWait(const std::string& program) {
  if (program.empty()) return false;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid;
  SpawnAttributes attributes;
  int error = posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), argv, environ);
  if (error != 0) return false;
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace zul
