#ifndef ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_
#define ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_

#include <string>
#include <vector>

#include "platform/process.h"

namespace zul {

// Records what was started, and starts nothing: every program ends as told (exit status 0
// unless told otherwise).
class RecordingProcessRunner : public ProcessRunner {
 public:
  ProcessEnd RunAndWait(const std::string& program) override {
    started_.push_back(program);
    return end_;
  }
  void EndsAs(ProcessEnd end) { end_ = std::move(end); }
  const std::vector<std::string>& started() const { return started_; }

 private:
  std::vector<std::string> started_;
  ProcessEnd end_;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_RECORDING_PROCESS_RUNNER_H_
