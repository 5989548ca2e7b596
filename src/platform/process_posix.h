/*
 * Declares the POSIX ProcessRunner, which spawns the program directly and waits for it.
 */
#ifndef ZUL_PLATFORM_PROCESS_POSIX_H_
#define ZUL_PLATFORM_PROCESS_POSIX_H_

#include "platform/process.h"

namespace zul {

class PosixProcessRunner : public ProcessRunner {
 public:
  ProcessEnd RunAndWait(const std::string& program) override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_PROCESS_POSIX_H_
