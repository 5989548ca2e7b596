#ifndef ZUL_PRINTER_JOB_PORT_POSIX_H_
#define ZUL_PRINTER_JOB_PORT_POSIX_H_

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/descriptor_posix.h"
#include "platform/errno_faults.h"
#include "platform/io_posix.h"
#include "printer/printer_port.h"
#include "printer/printer_target.h"

namespace zul {

// A port on a device of this machine, one job at a time: a port without an open device opens it
// (a new job) before a write, or at the close when nothing was written (an empty listing still
// opens the device), and a port that was closed cleanly or aborted takes nothing more (further
// writes give fault 52). Every descriptor is opened with O_CLOEXEC. A kind says how its device is
// opened (Connect), written to, finished and dropped.
//
// One listing at a time per printer: Connect waits, without a time limit, while another run
// holds the printer (its lock, or a device that refuses a second open), telling the watch once;
// Esc ends that wait too. A job keeps its printer until it is finished or dropped.
class JobPort : public PrinterPort {
 public:
  // Waits for progress at most `timeout_seconds` on `clock`, consulting `watch` (may be null).
  JobPort(Clock& clock, int timeout_seconds, WaitWatch* watch);

  Fault Write(std::string_view bytes, size_t* taken) final;
  bool JobGoesOn() const final { return !done_ && IsOpen(); }
  Fault Close() final;
  void Abort() final;
  std::string FaultCause() const final { return cause_; }
  std::optional<size_t> Backlog() const final;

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
  // Calls `take` until it stops answering that another run has the printer (EWOULDBLOCK,
  // EBUSY), waiting a tenth of a second between calls; the watch hears once that the port
  // waits. 0 once taken, ECANCELED when the user abandoned, or the errno `take` gave.
  int WaitForTurn(const std::function<int()>& take);
  // Takes the lock file `name` in the folder every user shares (SharedLockFolder), for a
  // printer without a file of its own to lock, waiting for its turn; it is held until
  // ReleaseLock, which removes it where this user may. Fault::kNone, Fault::kAbandoned, or the
  // fault of a lock file that cannot be opened, as one of `source`.
  [[nodiscard]] Fault TakeLockFile(const std::string& name, FaultSource source);
  void ReleaseLock();
  // Keeps what the printer has not taken, as the job is dropped: where it stopped.
  void KeepBacklog() const {
    if (IsOpen()) last_backlog_ = Unsent();
  }

  virtual bool IsOpen() const = 0;
  // Of the bytes written to the open device, how many the printer has not taken yet (see
  // PrinterPort::Backlog); 0 for a device that takes what it is written.
  virtual size_t Unsent() const { return 0; }
  [[nodiscard]] virtual Fault Send(std::string_view bytes, size_t* taken) = 0;
  // Ends the job and confirms delivery; the device is closed whatever the outcome.
  [[nodiscard]] virtual Fault Finish() = 0;
  // Ends the job at once.
  virtual void Drop() = 0;

  Clock& clock_;
  const int timeout_seconds_;
  WaitCompanions companions_;

 private:
  // Connect, without the lock file of a job that could not be opened.
  [[nodiscard]] Fault OpenJob();

  bool done_ = false;
  std::string cause_;
  Descriptor lock_;
  std::string lock_path_;  // of `lock_` while it is held
  mutable size_t last_backlog_ = 0;
};

// A port of type `Port` on `target` for a kind (see TargetKind::open). Its device is opened by
// the first write, once the run shows that it prints, so that waiting for the printer's turn
// happens in view.
template <typename Port>
std::unique_ptr<PrinterPort> OpenJobPort(const PrinterTarget& target, const PortContext& context) {
  return std::make_unique<Port>(target, context);
}

// The system would cut a path or a name at a NUL and open another one.
inline bool HoldsNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace zul

#endif  // ZUL_PRINTER_JOB_PORT_POSIX_H_
