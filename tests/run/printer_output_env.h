#ifndef ZUL_TESTS_RUN_PRINTER_OUTPUT_ENV_H_
#define ZUL_TESTS_RUN_PRINTER_OUTPUT_ENV_H_

#include <string>
#include <vector>

#include "printer/fault_handler.h"
#include "support/test_session.h"

namespace zul::testing {

inline constexpr char kTerminalDir[] = "/term/";
inline constexpr char kProfilePath[] = "/term/Printer.cfg";

// A profile without signature whose sequences are readable: Pitch10 is "[10]", BoldOn "[B+]",
// PageStart "[PS]" and so on.
inline const std::string kReadableProfile =
    "04[10]04[12]04[17]04[W+]04[W-]04[U+]04[U-]04[B+]04[B-]04[I+]04[I-]04[PS]";

// A session on in-memory platform doubles, with the terminal folder at kTerminalDir.
struct PrinterOutputEnv : BasicTestSession<ScriptedConsole> {
  PrinterOutputEnv() {
    files.AddDirectory(kTerminalDir);
    session.settings.TerminalDir = kTerminalDir;
  }
};

// Answers printer faults from a script: true retries, false abandons; abandons once the script
// is used up. Records the fault numbers it saw.
class ScriptedFaultHandler : public FaultHandler {
 public:
  explicit ScriptedFaultHandler(std::vector<bool> answers = {}) : answers_(std::move(answers)) {}
  bool Retry(Fault fault, std::string_view detail) override {
    faults_.push_back(FaultNumber(fault));
    details_.emplace_back(detail);
    return next_ < answers_.size() && answers_[next_++];
  }
  const std::vector<int>& faults() const { return faults_; }
  const std::vector<std::string>& details() const { return details_; }

 private:
  std::vector<bool> answers_;
  size_t next_ = 0;
  std::vector<int> faults_;
  std::vector<std::string> details_;
};

// Retries every fault.
class RetryingFaultHandler : public FaultHandler {
 public:
  bool Retry(Fault fault, std::string_view) override {
    faults_.push_back(FaultNumber(fault));
    return true;
  }
  const std::vector<int>& faults() const { return faults_; }

 private:
  std::vector<int> faults_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_RUN_PRINTER_OUTPUT_ENV_H_
