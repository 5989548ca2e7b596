#ifndef ZUL_PRINTER_PRINTER_STREAM_H_
#define ZUL_PRINTER_PRINTER_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "printer/fault_handler.h"
#include "printer/page_state.h"
#include "printer/printer_port.h"

namespace zul {

// Carries printer output to the port in large writes, so that the printer gets each byte of
// the listing exactly once:
//   - Every fault goes to the fault handler, whole (see PrinterFault). A retry on a job that
//     goes on resumes right after the bytes the printer took, or at the close asks for the
//     confirmation again; a retry after the job ended (a command started again, a printer
//     connected again, a failure found at the close) needs the listing from its first byte:
//     restart_needed() turns true, everything added is dropped until Restarted(), and the
//     caller produces the listing again.
//   - Esc (at the prompt, or while a port waits) abandons: the job is aborted at once and
//     nothing more is sent, added or closed.
//   - Close confirms delivery; a failure there is a fault like any other.
// Sending happens only when asked (FlushIfDue, Flush, Close), so it never falls inside the
// sending of a line.
class PrinterStream {
 public:
  static constexpr size_t kMaxWrite = 64 * 1024;
  // Sends once this much is waiting, leaving room for one more operation below kMaxWrite.
  static constexpr size_t kFlushAt = 56 * 1024;
  static constexpr int64_t kMaxDelayMillis = 100;
  // Lines are sent far faster than that: the clock is read every kClockEvery-th line only.
  static constexpr int kClockEvery = 256;

  PrinterStream(Clock& clock, FaultHandler& faults);

  // Output goes to `port` from now on. Without a port every write fails as not open.
  void Attach(std::unique_ptr<PrinterPort> port);
  // Names the job of the attached port (see PrinterPort::NameJob).
  void NameJob(std::string_view name) {
    if (port_) port_->NameJob(name);
  }

  // Inline, into storage that is never zero-filled: every sent line adds several pieces.
  void Add(std::string_view bytes) {
    // Nothing to copy: the buffer may not exist yet, and memcpy must not see a null pointer.
    if (bytes.empty() || stopped()) return;
    if (capacity_ - size_ < bytes.size()) Grow(bytes.size());
    std::memcpy(buffer_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
  }

  // Marks the start of a line's sending with the counters as it begins, so that a fault can
  // show where the printer stopped; every Add comes after one. One fixed-size record per line,
  // dropped at every sending.
  void BeginLine(const PageState& before) {
    if (stopped()) return;
    // A line that sent nothing holds no byte that could fail.
    if (!lines_.empty() && lines_.back().begin == size_) lines_.pop_back();
    lines_.push_back(LineMark{size_, before});
  }

  // Sends what is waiting when kFlushAt bytes are waiting or kMaxDelayMillis have passed since
  // the last sending.
  void FlushIfDue() {
    if (size_ >= kFlushAt) {
      Flush();
    } else if (--until_clock_ <= 0) {
      FlushIfLate();
    }
  }
  // Sends everything waiting, in writes of at most kMaxWrite bytes.
  void Flush();
  // Flush, then closes the port and confirms delivery; `last` are the counters at the end.
  void Close(const PageState& last);

  bool abandoned() const { return abandoned_; }
  void ClearAbandoned() { abandoned_ = false; }
  // Where the printer stopped when the listing was abandoned.
  const PageState& stopped_at() const { return stopped_at_; }
  bool restart_needed() const { return restart_needed_; }
  // The caller begins the listing again from its first byte.
  void Restarted() { restart_needed_ = false; }

  size_t waiting() const { return size_; }
  // How many times the waiting output was sent (or dropped): callers look at the fault state and
  // the counters once per sending rather than once per line.
  uint64_t sendings() const { return sendings_; }

 private:
  struct LineMark {
    size_t begin = 0;
    PageState before;
  };
  bool stopped() const { return abandoned_ || restart_needed_; }
  void Grow(size_t more);
  void FlushIfLate();
  [[nodiscard]] Fault Write(std::string_view bytes, size_t* taken);
  // Asks the fault handler about `fault`, met where the printer stopped at `position`; true when
  // sending goes on with the same job.
  [[nodiscard]] bool Ask(Fault fault, const PageState& position);
  PageState PositionOf(size_t offset) const;
  void Drop();

  Clock& clock_;
  FaultHandler& faults_;
  std::unique_ptr<PrinterPort> port_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  uint64_t sendings_ = 0;
  std::vector<LineMark> lines_;
  int64_t last_flush_ = 0;
  int until_clock_ = kClockEvery;
  bool abandoned_ = false;
  bool restart_needed_ = false;
  PageState stopped_at_;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_STREAM_H_
