#include "printer/printer_stream.h"

#include <algorithm>

#include "platform/fault.h"

namespace zul {

PrinterStream::PrinterStream(Clock& clock, FaultHandler& faults, WaitWatch* watch,
                             JobProgress* progress)
    : clock_(clock),
      faults_(faults),
      progress_(progress),
      port_watch_(*this, watch),
      last_flush_(clock.NowMillis()) {}

void PrinterStream::Attach(std::unique_ptr<PrinterPort> port) {
  port_ = std::move(port);
  last_flush_ = clock_.NowMillis();
  Restarted();
}

void PrinterStream::Restarted() {
  restart_needed_ = false;
  job_sent_ = 0;
  lines_.clear();
  first_line_ = 0;
}

void PrinterStream::Grow(size_t more) {
  // Room for a whole write and a line beyond it, so that growing is rare.
  size_t capacity = std::max({capacity_ * 2, size_ + more, kMaxWrite + kMaxWrite / 4});
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void PrinterStream::FlushIfLate(const PageState& now) {
  // Reading the clock costs about as much as sending a short line.
  until_clock_ = kClockEvery;
  if (size_ > 0 && clock_.NowMillis() - last_flush_ >= kMaxDelayMillis) Flush(now);
}

Fault PrinterStream::Write(std::string_view bytes, size_t* taken) {
  *taken = 0;
  if (!port_) return Fault::kNotOpen;
  Fault fault = port_->Write(bytes, taken);
  *taken = std::min(*taken, bytes.size());
  // A port that reports success but took less still lost bytes.
  if (fault == Fault::kNone && *taken < bytes.size()) fault = Fault::kDeviceIo;
  return fault;
}

void PrinterStream::Send(const PageState& now, size_t count) {
  // Once the printer has taken every byte waiting, it stands after the last line.
  if (size_ > 0) BeginLine(now);
  std::string_view data(buffer_.get(), count);
  flushed_ = 0;
  while (flushed_ < data.size()) {
    std::string_view chunk = data.substr(flushed_, std::min(kMaxWrite, data.size() - flushed_));
    writing_ = 0;
    Fault fault = Write(chunk, &writing_);
    flushed_ += writing_;
    writing_ = 0;
    if (fault != Fault::kNone && !Ask(fault)) break;
  }
  job_sent_ += flushed_;
  flushed_ = 0;
  // What is left stays at the front of the buffer; nothing more is sent once stopped.
  const size_t kept = stopped() ? 0 : size_ - count;
  if (kept > 0) std::memmove(buffer_.get(), buffer_.get() + count, kept);
  size_ = kept;
  ++sendings_;
  DropTakenLines(PrinterTook());
  last_flush_ = clock_.NowMillis();
}

bool PrinterStream::Ask(Fault number) {
  const PageState position = PrinterPosition();
  if (number != Fault::kAbandoned) {
    PrinterFault fault;
    fault.number = number;
    fault.position = position;
    if (port_) {
      fault.system_text = port_->FaultCause();
      fault.printer_words = port_->FaultDetail();
      fault.new_job = !port_->JobGoesOn();
    }
    if (faults_.Handle(fault) == FaultAnswer::kRetry) {
      if (!fault.new_job) return true;
      restart_needed_ = true;
      return false;
    }
  }
  abandoned_ = true;
  stopped_at_ = position;
  if (port_) port_->Abort();
  return false;
}

uint64_t PrinterStream::PrinterTook() const {
  const uint64_t handed = job_sent_ + flushed_ + writing_;
  const size_t backlog = port_ ? port_->Backlog().value_or(0) : 0;
  return handed > backlog ? handed - backlog : 0;
}

PageState PrinterStream::PrinterPosition() const { return PositionOf(PrinterTook()); }

PageState PrinterStream::PositionOf(uint64_t offset) const {
  const auto first = lines_.begin() + static_cast<std::ptrdiff_t>(first_line_);
  auto after =
      std::upper_bound(first, lines_.end(), offset,
                       [](uint64_t value, const LineMark& mark) { return value < mark.begin; });
  return after == first ? (first == lines_.end() ? PageState{} : first->before)
                        : (after - 1)->before;
}

void PrinterStream::DropTakenLines(uint64_t took) {
  // The marks of lines the printer has passed are no longer needed; the one it is on stays.
  while (first_line_ + 1 < lines_.size() && lines_[first_line_ + 1].begin <= took) ++first_line_;
  if (first_line_ * 2 > lines_.size()) {
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(first_line_));
    first_line_ = 0;
  }
}

void PrinterStream::TellPosition() {
  if (!port_ || !port_->Backlog()) return;
  const uint64_t took = PrinterTook();
  DropTakenLines(took);
  const PageState position = PositionOf(took);
  if (progress_ == nullptr || (told_ && position == told_position_)) return;
  told_ = true;
  told_position_ = position;
  progress_->Reached(position);
}

void PrinterStream::Close(const PageState& last) {
  Flush(last);
  while (!stopped()) {
    Fault fault = port_ ? port_->Close() : Fault::kNone;
    if (fault == Fault::kNone) return;
    // A retry on a job that goes on asks for the confirmation again.
    (void)Ask(fault);
  }
}

}  // namespace zul
