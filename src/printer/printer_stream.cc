#include "printer/printer_stream.h"

#include <algorithm>

#include "platform/fault.h"

namespace zul {

PrinterStream::PrinterStream(Clock& clock, FaultHandler& faults)
    : clock_(clock), faults_(faults), last_flush_(clock.NowMillis()) {}

void PrinterStream::Attach(std::unique_ptr<PrinterPort> port) {
  port_ = std::move(port);
  last_flush_ = clock_.NowMillis();
}

void PrinterStream::Grow(size_t more) {
  // Room for a whole write and a line beyond it, so that growing is rare.
  size_t capacity = std::max({capacity_ * 2, size_ + more, kMaxWrite + kMaxWrite / 4});
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void PrinterStream::FlushIfLate() {
  // Reading the clock costs about as much as sending a short line.
  until_clock_ = kClockEvery;
  if (size_ > 0 && clock_.NowMillis() - last_flush_ >= kMaxDelayMillis) Flush();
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

void PrinterStream::Flush() {
  std::string_view data(buffer_.get(), size_);
  size_t position = 0;
  while (position < data.size()) {
    std::string_view chunk = data.substr(position, std::min(kMaxWrite, data.size() - position));
    size_t taken = 0;
    Fault fault = Write(chunk, &taken);
    position += taken;
    if (fault != Fault::kNone && !Ask(fault, PositionOf(position))) break;
  }
  Drop();
}

bool PrinterStream::Ask(Fault number, const PageState& position) {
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

PageState PrinterStream::PositionOf(size_t offset) const {
  auto after =
      std::upper_bound(lines_.begin(), lines_.end(), offset,
                       [](size_t value, const LineMark& mark) { return value < mark.begin; });
  return after == lines_.begin() ? PageState{} : (after - 1)->before;
}

void PrinterStream::Drop() {
  size_ = 0;
  ++sendings_;
  lines_.clear();
  last_flush_ = clock_.NowMillis();
}

void PrinterStream::Close(const PageState& last) {
  Flush();
  while (!stopped()) {
    Fault fault = port_ ? port_->Close() : Fault::kNone;
    if (fault == Fault::kNone) return;
    // A retry on a job that goes on asks for the confirmation again.
    (void)Ask(fault, last);
  }
}

}  // namespace zul
