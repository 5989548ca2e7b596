/*
 * Lets ports write into a MemoryPrinter. A port opens a new job on its first write while none is
 * open, appends the accepted bytes to the last job, and applies the configured write and close
 * failures. The write and close counters live in the printer, so they are shared by all its ports.
 */
#include "fakes/memory_printer.h"

namespace zul {

std::string MemoryPrinter::output() const {
  std::string all;
  for (const Job& job : jobs_) all += job.bytes;
  return all;
}

Fault MemoryPrinterPort::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  cause_.clear();
  if (!job_open_) {
    printer_.jobs_.emplace_back();
    job_open_ = true;
  }
  std::string& job = printer_.jobs_.back().bytes;
  const MemoryPrinter::Failure& failure = printer_.failure_;
  // The count runs over every port and job; write_number 3 with times 2 fails writes 3 and 4.
  const int number = ++printer_.writes_;
  if (failure.write_number > 0 && number >= failure.write_number &&
      number < failure.write_number + failure.times) {
    *taken = failure.bytes_taken < bytes.size() ? failure.bytes_taken : bytes.size();
    job.append(bytes.substr(0, *taken));
    if (failure.ends_job) job_open_ = false;
    cause_ = printer_.cause_;
    detail_ = failure.detail;
    return failure.fault;
  }
  job.append(bytes);
  *taken = bytes.size();
  return Fault::kNone;
}

Fault MemoryPrinterPort::Close() {
  if (!job_open_) return Fault::kNone;
  MemoryPrinter::CloseFailure& failure = printer_.close_failure_;
  // Closes with no open job return early and are not counted; the post-increment makes the first
  // `times` counted closes fail.
  if (printer_.closes_++ < failure.times) {
    job_open_ = failure.job_lives;
    detail_ = failure.detail;
    return failure.fault;
  }
  job_open_ = false;
  printer_.jobs_.back().delivered = true;
  return Fault::kNone;
}

void MemoryPrinterPort::Abort() {
  printer_.aborted_ = true;
  if (job_open_) printer_.jobs_.back().aborted = true;
  job_open_ = false;
}

}  // namespace zul
