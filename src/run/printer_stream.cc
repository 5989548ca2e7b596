/*
 * Buffers printer output as armed or unarmed units and writes it in large chunks. Each line's
 * sending is bracketed by a LineMark, which holds buffer offsets, the counters before and after,
 * and an offset into `line_copies_`. This lets a fault found during Flush be traced back to the
 * line that caused it. Callers call BeginLine, add the line text, call EndLineText, add the line
 * ends, then call EndLine. Flush clears the buffer, the marks and the copies, so marks only ever
 * refer to the current buffer.
 */
#include "run/printer_stream.h"

#include <algorithm>

#include "platform/fault.h"

namespace zul {

PrinterStream::PrinterStream(Clock& clock, FaultHandler& faults)
    : clock_(clock), faults_(faults), last_flush_(clock.NowMillis()) {}

void PrinterStream::Attach(std::unique_ptr<PrinterPort> port) {
  port_ = std::move(port);
  // A new port restarts the delay.
  last_flush_ = clock_.NowMillis();
}

void PrinterStream::AddUnit(std::string_view bytes, bool armed) {
  // After an abandon, armed units are dropped at once while unarmed ones still go out.
  if (armed && abandoned_) return;
  buffer_.AddUnit(bytes, armed);
}

void PrinterStream::AddBytes(std::string_view bytes, bool armed) {
  if (armed && abandoned_) return;
  buffer_.AddBytes(bytes, armed);
}

void PrinterStream::BeginLine(const PageState& before) {
  // While abandoned, no mark is made, and `line_open_` false turns EndLineText and EndLine into
  // no-ops.
  line_open_ = !abandoned_;
  if (!line_open_) return;
  LineMark mark;
  mark.begin = buffer_.size();
  mark.before = before;
  lines_.push_back(mark);
}

void PrinterStream::EndLineText(std::string_view line_buffer) {
  if (!line_open_) return;
  LineMark& mark = lines_.back();
  mark.text_end = buffer_.size();
  // An offset rather than a view is stored, because `line_copies_` reallocates as it grows.
  mark.copy_begin = line_copies_.size();
  mark.copy_size = line_buffer.size();
  line_copies_.append(line_buffer);
}

void PrinterStream::EndLine(const PageState& after) {
  if (!line_open_) return;
  line_open_ = false;
  LineMark& mark = lines_.back();
  if (mark.begin == buffer_.size()) {
    // Nothing of it can fail.
    line_copies_.resize(mark.copy_begin);
    lines_.pop_back();
    return;
  }
  // Abandon takes `after` as the page state to hand back.
  mark.after = after;
}

void PrinterStream::FlushIfDue() {
  if (buffer_.empty()) return;
  // The size limits are checked before the clock.
  if (buffer_.size() >= kFlushAt || line_copies_.size() >= kMaxLineCopies) {
    Flush();
    return;
  }
  // Reading the clock costs about as much as sending a short line.
  if (--until_clock_ > 0) return;
  // Counting from 16, calls 15 down to 1 return at once and only the sixteenth reads the clock. An
  // empty buffer does not count down.
  until_clock_ = kClockEvery;
  if (clock_.NowMillis() - last_flush_ >= kMaxDelayMillis) Flush();
}

int PrinterStream::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  // Without a port nothing is taken, so the fault falls on the first unit.
  if (!port_) return fault::kNotOpen;
  int fault = port_->Write(bytes, taken);
  *taken = std::min(*taken, bytes.size());
  // A port that reports success but took less still lost bytes.
  if (fault == fault::kNone && *taken < bytes.size()) fault = fault::kDeviceIo;
  return fault;
}

void PrinterStream::Flush() {
  std::string_view data = buffer_.bytes();
  size_t position = 0;
  while (position < data.size()) {
    std::string_view chunk = data.substr(position, std::min(kMaxWrite, data.size() - position));
    size_t taken = 0;
    int fault = Write(chunk, &taken);
    if (fault == fault::kNone) {
      position += chunk.size();
      continue;
    }
    // A fault after the whole chunk was taken belongs to its last unit.
    size_t failed = position + std::min(taken, chunk.size() - 1);
    UnitBuffer::Unit unit = buffer_.UnitAt(failed);
    if (!unit.armed) {
      // A failed unarmed unit is skipped whole, even the part the port already took.
      position = unit.end;
      continue;
    }
    ShowPosition(unit.begin);
    faults_.ShowCause(port_ ? port_->FaultCause() : std::string());
    if (faults_.Retry(fault)) {
      // A retry resends the unit from its first byte, and the next chunk starts there.
      position = unit.begin;
    } else {
      // Whatever was not yet written is dropped by the Clear below.
      Abandon(unit.begin);
      break;
    }
  }
  buffer_.Clear();
  lines_.clear();
  line_copies_.clear();
  // The time is updated even after an abandon.
  last_flush_ = clock_.NowMillis();
}

const PrinterStream::LineMark* PrinterStream::MarkOf(size_t offset) const {
  // Armed units only come from line sendings, so a line mark starts at or before the unit.
  auto after =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](size_t unit, const LineMark& mark) { return unit < mark.begin; });
  // Null means the unit lies before every mark in the buffer.
  return after == lines_.begin() ? nullptr : &*(after - 1);
}

void PrinterStream::ShowPosition(size_t unit_begin) {
  // Without a mark, only the cause is shown.
  if (const LineMark* mark = MarkOf(unit_begin)) faults_.ShowPosition(mark->before);
}

void PrinterStream::Abandon(size_t unit_begin) {
  abandoned_ = true;
  const LineMark* mark = MarkOf(unit_begin);
  if (mark == nullptr) return;
  AbandonedLine line;
  line.page = mark->after;
  // A unit before `text_end` failed in the line text, so the line's copy is handed back. A failure
  // in the line ends leaves `line_buffer` empty.
  if (unit_begin < mark->text_end) {
    line.line_buffer = line_copies_.substr(mark->copy_begin, mark->copy_size);
  }
  abandoned_line_ = std::move(line);
}

std::optional<AbandonedLine> PrinterStream::TakeAbandonedLine() {
  std::optional<AbandonedLine> line = std::move(abandoned_line_);
  // A moved-from optional stays engaged, so it is reset to make a second call return nothing.
  abandoned_line_.reset();
  return line;
}

void PrinterStream::Close() {
  // Waiting output and its faults are dealt with before the port closes. The result of Close is
  // discarded.
  Flush();
  if (port_) (void)port_->Close();
  // From here on every write fails as not open until Attach.
  port_.reset();
}

}  // namespace zul
