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
#include "platform/wait_watch.h"
#include "printer/fault_handler.h"
#include "printer/job_progress.h"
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
//   - Where the printer is, told to the progress, shown at a fault and kept when it is
//     abandoned, is what the printer took, as far as its port tells, not what was handed over.
// Sending happens only when asked (FlushIfDue, Flush, Close), so it never falls inside the
// sending of a line.
class PrinterStream {
 public:
  static constexpr size_t kMaxWrite = 64 * 1024;
  static constexpr int64_t kMaxDelayMillis = 100;
  // Lines are sent far faster than that: the clock is read every kClockEvery-th line only.
  static constexpr int kClockEvery = 256;

  // `watch` (may be null) is asked while the port waits for its printer; `progress` (may be
  // null) hears where the printer has got to.
  PrinterStream(Clock& clock, FaultHandler& faults, WaitWatch* watch = nullptr,
                JobProgress* progress = nullptr);
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  // Output goes to `port` from now on. Without a port every write fails as not open.
  void Attach(std::unique_ptr<PrinterPort> port);
  // The watch to give the port: asks the stream's watch and, at each question, tells the
  // progress where the printer has got to.
  WaitWatch* port_watch() { return &port_watch_; }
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

  // Marks the start of a line's sending with the counters as it begins, so that a fault, and
  // a printer slower than the sending, can show where the printer is; every Add comes after
  // one. One fixed-size record per line, kept until the printer has taken the line.
  void BeginLine(const PageState& before) {
    if (stopped()) return;
    const uint64_t at = job_sent_ + size_;
    // A line that sent nothing holds no byte that could fail.
    if (lines_.size() > first_line_ && lines_.back().begin == at) lines_.pop_back();
    lines_.push_back(LineMark{at, before});
  }

  // Sends whole writes of kMaxWrite bytes once one is waiting, keeping the rest for the next;
  // sends everything when kMaxDelayMillis have passed since the last sending. `now` are the
  // counters after the lines waiting. Whole writes make a printer file grow by whole pages of
  // the system's cache, which costs it far less than writes that end inside a page.
  void FlushIfDue(const PageState& now) {
    if (size_ >= kMaxWrite) {
      Send(now, size_ - size_ % kMaxWrite);
    } else if (--until_clock_ <= 0) {
      FlushIfLate(now);
    }
  }
  // Sends everything waiting, in writes of at most kMaxWrite bytes.
  void Flush(const PageState& now) { Send(now, size_); }
  // Flush, then closes the port and confirms delivery; `last` are the counters at the end.
  void Close(const PageState& last);

  bool abandoned() const { return abandoned_; }
  void ClearAbandoned() { abandoned_ = false; }
  // Abandons as Esc does: the job is aborted, where the printer stood is kept.
  void Abandon() { (void)Ask(Fault::kAbandoned); }
  // Where the printer stopped when the listing was abandoned.
  const PageState& stopped_at() const { return stopped_at_; }
  bool restart_needed() const { return restart_needed_; }
  // The caller begins the listing again from its first byte.
  void Restarted();
  // Where the printer has got to: the counters as the line it is taking began, or after the
  // last line sent once it has taken everything. For a port that cannot tell what the printer
  // took, where the sending has got to.
  PageState PrinterPosition() const;

  size_t waiting() const { return size_; }
  // How many times the waiting output was sent (or dropped): callers look at the fault state and
  // the counters once per sending rather than once per line.
  uint64_t sendings() const { return sendings_; }

 private:
  struct LineMark {
    uint64_t begin = 0;  // offset in the job
    PageState before;
  };
  // Asks `outer`, after telling the stream's progress where the printer is.
  class PortWatch : public WaitWatch {
   public:
    PortWatch(PrinterStream& stream, WaitWatch* outer) : stream_(stream), outer_(outer) {}
    bool Abandoned() override {
      stream_.TellPosition();
      return outer_ != nullptr && outer_->Abandoned();
    }
    void Waiting() override {
      if (outer_ != nullptr) outer_->Waiting();
    }

   private:
    PrinterStream& stream_;
    WaitWatch* outer_;
  };

  bool stopped() const { return abandoned_ || restart_needed_; }
  void Grow(size_t more);
  // Sends the first `count` bytes waiting and keeps the rest; after an abandon, or a fault
  // that needs the listing again, drops everything.
  void Send(const PageState& now, size_t count);
  void FlushIfLate(const PageState& now);
  [[nodiscard]] Fault Write(std::string_view bytes, size_t* taken);
  // Asks the fault handler about `fault`, met where the printer stopped; true when sending goes
  // on with the same job.
  [[nodiscard]] bool Ask(Fault fault);
  // Bytes of the job the printer has taken, as far as the port tells.
  uint64_t PrinterTook() const;
  PageState PositionOf(uint64_t offset) const;
  // Forgets the marks of the lines before the one at `took`.
  void DropTakenLines(uint64_t took);
  // Tells the progress where the printer is, when that changed.
  void TellPosition();

  Clock& clock_;
  FaultHandler& faults_;
  JobProgress* progress_;
  PortWatch port_watch_;
  std::unique_ptr<PrinterPort> port_;
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  uint64_t sendings_ = 0;
  // Bytes of the job the port took before the buffer; while the buffer is sent, of the buffer
  // taken by earlier writes and by the write under way.
  uint64_t job_sent_ = 0;
  size_t flushed_ = 0;
  size_t writing_ = 0;
  // Marks of the lines the printer may not have taken yet, from `first_line_` on.
  std::vector<LineMark> lines_;
  size_t first_line_ = 0;
  bool told_ = false;
  PageState told_position_;
  int64_t last_flush_ = 0;
  int until_clock_ = kClockEvery;
  bool abandoned_ = false;
  bool restart_needed_ = false;
  PageState stopped_at_;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_STREAM_H_
