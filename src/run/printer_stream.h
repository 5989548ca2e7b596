#ifndef ZUL_RUN_PRINTER_STREAM_H_
#define ZUL_RUN_PRINTER_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/printer_port.h"
#include "run/fault_handler.h"
#include "run/page_state.h"
#include "run/unit_buffer.h"

namespace zul {

// The line output as it stands right after the line whose sending the user abandoned.
struct AbandonedLine {
  PageState page;           // the line's count added, column 0
  std::string line_buffer;  // the line, when it was abandoned before its line ends; else empty
};

// Carries printer output to the port in large writes while keeping the behaviour of writing
// unit by unit: when a write fails or falls short, the unit holding the first byte not taken is
// the failed one. An armed unit goes to the fault handler and is sent again from its start, or,
// when the user abandons, it and everything after it are dropped and armed units added later are
// dropped too. An unarmed unit that fails is dropped and sending goes on after it.
//
// Sending happens only when asked (FlushIfDue, Flush, Close), so it never falls inside the
// sending of a line.
class PrinterStream {
 public:
  static constexpr size_t kMaxWrite = 64 * 1024;
  // Sends once this much is waiting, leaving room for one more operation's units below kMaxWrite.
  static constexpr size_t kFlushAt = 56 * 1024;
  static constexpr int64_t kMaxDelayMillis = 100;
  static constexpr int kClockEvery = 16;
  // Line buffers kept for an abandon (lines of trailing blanks copy far more than they send).
  static constexpr size_t kMaxLineCopies = 1024 * 1024;

  PrinterStream(Clock& clock, FaultHandler& faults);

  // Output goes to `port` from now on. Without a port every write fails as not open.
  void Attach(std::unique_ptr<PrinterPort> port);

  void AddUnit(std::string_view bytes, bool armed);
  void AddBytes(std::string_view bytes, bool armed);

  // Brackets the units of one line's sending, so that an abandon found at a later write can
  // tell how the line output would have stood: BeginLine before its first unit, EndLineText
  // before its line ends with the line buffer as it was, EndLine with the counters after it.
  // `before` are the counters as the line's sending begins.
  void BeginLine(const PageState& before);
  void EndLineText(std::string_view line_buffer);
  void EndLine(const PageState& after);

  // Sends what is waiting when kFlushAt bytes are waiting, kMaxLineCopies bytes of line buffers
  // are kept, or kMaxDelayMillis have passed since the last sending. The clock is read at every
  // kClockEvery-th call only.
  void FlushIfDue();
  // Sends everything waiting, in writes of at most kMaxWrite bytes.
  void Flush();
  // Flush, then closes the port; its faults are ignored.
  void Close();

  bool abandoned() const { return abandoned_; }
  void ClearAbandoned() { abandoned_ = false; }
  // Once, after an abandon: how the line output stood after the abandoned line.
  std::optional<AbandonedLine> TakeAbandonedLine();

  size_t waiting() const { return buffer_.size(); }

 private:
  struct LineMark {
    size_t begin = 0;
    size_t text_end = 0;  // where the line ends begin
    size_t copy_begin = 0;
    size_t copy_size = 0;
    PageState before;
    PageState after;
  };
  // The mark of the line whose sending added the unit at `offset`, or null.
  const LineMark* MarkOf(size_t offset) const;
  int Write(std::string_view bytes, size_t* taken);
  void ShowPosition(size_t unit_begin);
  void Abandon(size_t unit_begin);

  Clock& clock_;
  FaultHandler& faults_;
  std::unique_ptr<PrinterPort> port_;
  UnitBuffer buffer_;
  std::vector<LineMark> lines_;
  std::string line_copies_;  // the line buffers of the marked lines, back to back
  bool line_open_ = false;
  int64_t last_flush_ = 0;
  int until_clock_ = kClockEvery;
  bool abandoned_ = false;
  std::optional<AbandonedLine> abandoned_line_;
};

}  // namespace zul

#endif  // ZUL_RUN_PRINTER_STREAM_H_
