#ifndef ZUL_PRINTER_JOB_PORT_POSIX_H_
#define ZUL_PRINTER_JOB_PORT_POSIX_H_

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/io_posix.h"
#include "printer/printer_port.h"
#include "printer/printer_target.h"

namespace zul {

// A port on a device of this machine, one job at a time: a port without an open device opens it
// (a new job) before a write, and a port that was closed cleanly or aborted takes nothing more
// (further writes give fault 52). Every descriptor is opened with O_CLOEXEC. A kind says how its
// device is opened (Connect), written to, finished and dropped.
class JobPort : public PrinterPort {
 public:
  // Waits for progress at most `timeout_seconds` on `clock`, consulting `watch` (may be null).
  JobPort(Clock& clock, int timeout_seconds, WaitWatch* watch);

  Fault Write(std::string_view bytes, size_t* taken) final;
  bool JobGoesOn() const final { return !done_ && IsOpen(); }
  Fault Close() final;
  void Abort() final;
  std::string FaultCause() const final { return cause_; }

  // Opens the device: a new job.
  [[nodiscard]] virtual Fault Connect() = 0;

 protected:
  // Keeps the system's text of `error` for FaultCause.
  void NoteError(int error);
  void NoteCause(std::string text) { cause_ = std::move(text); }
  void NoteOutcome(const IoOutcome& outcome) {
    if (outcome.kind == IoOutcome::kError) NoteError(outcome.error);
  }
  // Writes `bytes` waiting at most `timeout_seconds` for progress.
  IoOutcome SendWaiting(int fd, std::string_view bytes, size_t* taken, bool socket);

  virtual bool IsOpen() const = 0;
  [[nodiscard]] virtual Fault Send(std::string_view bytes, size_t* taken) = 0;
  // Ends the job and confirms delivery; the device is closed whatever the outcome.
  [[nodiscard]] virtual Fault Finish() = 0;
  // Ends the job at once.
  virtual void Drop() = 0;

  Clock& clock_;
  const int timeout_seconds_;
  WaitCompanions companions_;

 private:
  bool done_ = false;
  std::string cause_;
};

// Opens a port of type `Port` on `target` for a kind (see TargetKind::open), trying its device at
// once: a failure is told again by the first write, which tries once more.
template <typename Port>
std::unique_ptr<PrinterPort> OpenJobPort(const PrinterTarget& target, const PortContext& context) {
  auto port = std::make_unique<Port>(target, context);
  (void)port->Connect();
  return port;
}

// The system would cut a path or a name at a NUL and open another one.
inline bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace zul

#endif  // ZUL_PRINTER_JOB_PORT_POSIX_H_
