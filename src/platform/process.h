#ifndef ZUL_PLATFORM_PROCESS_H_
#define ZUL_PLATFORM_PROCESS_H_

#include <string>

namespace zul {

// How a program started by a ProcessRunner ended.
struct ProcessEnd {
  enum Kind {
    kNotStarted,  // `system_text` says why
    kExited,      // `number` is its exit status
    kKilled,      // `number` is the signal that ended it; `system_text` names it
  };
  Kind kind = kExited;
  int number = 0;
  std::string system_text = {};
  bool operator==(const ProcessEnd&) const = default;
};

// Starts programs as separate processes.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Starts `program` without a shell and without arguments, inheriting standard input, output
  // and error and no other descriptor, and waits for it to end.
  virtual ProcessEnd RunAndWait(const std::string& program) = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_PROCESS_H_
