#ifndef ZUL_PLATFORM_PROCESS_H_
#define ZUL_PLATFORM_PROCESS_H_

#include <string>

namespace zul {

// Starts programs as separate processes.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts `program` without a shell and without arguments, inheriting standard input, output
  // and error and no other descriptor, and waits for it to end. False when it could not start;
  // its exit status is not examined.
  virtual bool RunAndWait(const std::string& program) = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_PROCESS_H_
