#ifndef ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_
#define ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_

#include <string>
#include <vector>

#include "platform/process.h"

namespace zul {

// Records what was started, and starts nothing.
class RecordingProcessRunner : public ProcessRunner {
 public:
  bool RunAndWait(const std::string& program) override {
    started_.push_back(program);
    return true;
  }
  const std::vector<std::string>& started() const { return started_; }

 private:
  std::vector<std::string> started_;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_
