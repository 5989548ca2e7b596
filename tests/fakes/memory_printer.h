#ifndef ZUL_TESTS_FAKES_MEMORY_PRINTER_H_
#define ZUL_TESTS_FAKES_MEMORY_PRINTER_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printer/printer_port.h"
#include "printer/printer_target.h"

namespace zul {

// A printer in memory that keeps every job it was sent, and fails on command.
class MemoryPrinter {
 public:
  struct Job {
    std::string bytes;
    bool delivered = false;  // closed without a fault
    bool aborted = false;
  };
  // Writes are counted from 1 over all jobs; `times` consecutive writes from `write_number` on
  // fail with `fault` after taking `bytes_taken` of their bytes. `ends_job`: the failure ends the
  // job (a command that died, a connection reset), so the next write opens a new one.
  struct Failure {
    int write_number = 0;  // 0: never
    Fault fault = Fault::kNone;
    size_t bytes_taken = 0;
    int times = 1;
    bool ends_job = false;
    std::string detail = {};  // what the printer says about the failure
  };
  // The first `times` closes fail with `fault`, reporting `detail`. `job_lives`: the job is still
  // alive after it (a scheduler still holds it), so that a later close confirms it.
  struct CloseFailure {
    Fault fault = Fault::kNone;
    int times = 0;
    std::string detail;
    bool job_lives = false;
  };

  void FailWrite(Failure failure) { failure_ = std::move(failure); }
  void FailClose(CloseFailure failure) { close_failure_ = std::move(failure); }
  // The system's error text that failed writes give.
  void SetFaultCause(std::string cause) { cause_ = std::move(cause); }

  // Every byte that reached the printer, all jobs run together.
  std::string output() const;
  const std::vector<Job>& jobs() const { return jobs_; }
  // The names ports were given for their jobs, in order.
  const std::vector<std::string>& job_names() const { return job_names_; }
  int writes() const { return writes_; }
  // Whether a port was aborted (the user abandoned the run).
  bool aborted() const { return aborted_; }

 private:
  friend class MemoryPrinterPort;
  std::vector<Job> jobs_;
  std::vector<std::string> job_names_;
  Failure failure_;
  CloseFailure close_failure_;
  std::string cause_;
  int writes_ = 0;
  int closes_ = 0;
  bool aborted_ = false;
};

class MemoryPrinterPort : public PrinterPort {
 public:
  explicit MemoryPrinterPort(MemoryPrinter& printer) : printer_(printer) {}
  Fault Write(std::string_view bytes, size_t* taken) override;
  bool JobGoesOn() const override { return job_open_; }
  Fault Close() override;
  void Abort() override;
  void NameJob(std::string_view name) override { printer_.job_names_.emplace_back(name); }
  std::string FaultDetail() const override { return detail_; }
  std::string FaultCause() const override { return cause_; }

 private:
  MemoryPrinter& printer_;
  bool job_open_ = false;
  std::string detail_;
  std::string cause_;  // of the last write
};

// Hands out ports on one MemoryPrinter, and remembers the target asked for.
class MemoryPrinterDevices : public PrinterDevices {
 public:
  std::unique_ptr<PrinterPort> Open(const PrinterTarget& target, const PortContext&) override {
    opened_ = target;
    return std::make_unique<MemoryPrinterPort>(printer_);
  }
  MemoryPrinter& printer() { return printer_; }
  void FailWrite(MemoryPrinter::Failure failure) { printer_.FailWrite(std::move(failure)); }
  void SetFaultCause(std::string cause) { printer_.SetFaultCause(std::move(cause)); }
  std::string output() const { return printer_.output(); }
  const PrinterTarget& opened() const { return opened_; }

 private:
  MemoryPrinter printer_;
  PrinterTarget opened_;
};

}  // namespace zul

#endif  // ZUL_TESTS_FAKES_MEMORY_PRINTER_H_
