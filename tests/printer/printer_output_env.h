#ifndef ZUL_TESTS_PRINTER_PRINTER_OUTPUT_ENV_H_
#define ZUL_TESTS_PRINTER_PRINTER_OUTPUT_ENV_H_

#include <string>
#include <vector>

#include "fakes/manual_clock.h"
#include "fakes/memory_file_system.h"
#include "fakes/memory_printer.h"
#include "printer/fault_handler.h"
#include "printer/path_port_posix.h"
#include "printer/printer_output.h"

namespace zul::testing {

inline constexpr char kTerminalDir[] = "/term/";
inline constexpr char kProfilePath[] = "/term/Printer.cfg";

// A profile without signature whose sequences are readable: Pitch10 is "[10]", BoldOn "[B+]",
// PageStart "[PS]" and so on.
inline const std::string kReadableProfile =
    "04[10]04[12]04[17]04[W+]04[W-]04[U+]04[U-]04[B+]04[B-]04[I+]04[I-]04[PS]";

// The printer output on in-memory doubles, with the terminal folder at kTerminalDir and no device
// section: every device is a path, printed on `printers`.
struct PrinterOutputEnv {
  PrinterOutputEnv() { files.AddDirectory(kTerminalDir); }

  // The context of the output; its ports come from `devices` when given.
  PrinterContext context(PrinterDevices* devices = nullptr) {
    return {files, devices ? *devices : printers, clock, terminal_dir, kKinds};
  }

  static constexpr const TargetKind* kKinds[] = {&kPathTarget};
  MemoryFileSystem files;
  MemoryPrinterDevices printers;
  ManualClock clock;
  const std::string terminal_dir = kTerminalDir;
};

// Answers printer faults from a script: true retries, false abandons; abandons once the script
// is used up. Keeps every fault it was told.
class ScriptedFaultHandler : public FaultHandler {
 public:
  explicit ScriptedFaultHandler(std::vector<bool> answers = {}) : answers_(std::move(answers)) {}
  FaultAnswer Handle(const PrinterFault& fault) override {
    told_.push_back(fault);
    const bool retry = next_ < answers_.size() && answers_[next_++];
    return retry ? FaultAnswer::kRetry : FaultAnswer::kAbandon;
  }
  const std::vector<PrinterFault>& told() const { return told_; }
  std::vector<int> faults() const {
    std::vector<int> numbers;
    for (const PrinterFault& fault : told_) numbers.push_back(FaultNumber(fault.number));
    return numbers;
  }
  std::vector<std::string> details() const {
    std::vector<std::string> words;
    for (const PrinterFault& fault : told_) words.push_back(fault.printer_words);
    return words;
  }
  std::vector<PageState> positions() const {
    std::vector<PageState> positions;
    for (const PrinterFault& fault : told_) positions.push_back(fault.position);
    return positions;
  }

 private:
  std::vector<bool> answers_;
  size_t next_ = 0;
  std::vector<PrinterFault> told_;
};

// Retries every fault.
class RetryingFaultHandler : public FaultHandler {
 public:
  FaultAnswer Handle(const PrinterFault& fault) override {
    faults_.push_back(FaultNumber(fault.number));
    return FaultAnswer::kRetry;
  }
  const std::vector<int>& faults() const { return faults_; }

 private:
  std::vector<int> faults_;
};

}  // namespace zul::testing

#endif  // ZUL_TESTS_PRINTER_PRINTER_OUTPUT_ENV_H_
