#ifndef ZUL_PLATFORM_CONSOLE_PROCESS_RUNNER_H_
#define ZUL_PLATFORM_CONSOLE_PROCESS_RUNNER_H_

#include <string>

#include "platform/process.h"
#include "platform/system_console.h"

namespace zul {

// Runs programs through `runner` with the terminal given back to them while they run, and taken
// again (and repainted) when they end. Both must outlive this.
class ConsoleProcessRunner : public ProcessRunner {
 public:
  ConsoleProcessRunner(ProcessRunner& runner, SystemConsole& console)
      : runner_(runner), console_(console) {}

  ProcessEnd RunAndWait(const std::string& program) override {
    console_.Suspend();
    ProcessEnd end = runner_.RunAndWait(program);
    console_.Resume();
    return end;
  }

 private:
  ProcessRunner& runner_;
  SystemConsole& console_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_CONSOLE_PROCESS_RUNNER_H_
