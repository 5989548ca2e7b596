#ifndef ZUL_PRINTER_PRINTER_PORT_H_
#define ZUL_PRINTER_PRINTER_PORT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fault.h"

namespace zul {

// A narrow byte sink for printer output, carrying one job at a time: everything written from the
// moment the device is opened (a command started, a printer connected) until Close or Abort.
//
// Fault semantics, which the print run relies on:
//   - Write sends bytes on the current job, opening a new job first when none is open, and
//     stores in `taken` how many bytes the printer accepted (also on a fault).
//   - After a fault, JobGoesOn tells whether the job survived: then the bytes taken are with the
//     printer and a retry goes on right after them. When it did not (a command that ended, a
//     connection that broke, a device that vanished), the next Write opens a new job, and a job
//     that starts in the middle of a listing is useless: the listing must be sent again whole.
//   - Close confirms delivery: Fault::kNone only when the printer took every byte and the job ended
//     cleanly (a command exited with status 0 having read everything, a network printer closed
//     its side, a device or file closed without error). On a fault, JobGoesOn tells whether the
//     job is still alive (a job that a print scheduler still holds: Close asks again) or over (a
//     Write after it opens a new job). Without an open job there is nothing to confirm:
//     Fault::kNone.
//   - Abort ends the job at once: nothing more is sent or waited for.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Fault::kNone when the printer took every byte, otherwise the fault.
  [[nodiscard]] virtual Fault Write(std::string_view bytes, size_t* taken) = 0;
  virtual bool JobGoesOn() const = 0;
  [[nodiscard]] virtual Fault Close() = 0;
  virtual void Abort() = 0;
  // What the printer itself said about the last fault (a print command's last line of error
  // output), or empty.
  virtual std::string FaultDetail() const { return {}; }
  // The system's error text behind the last fault, or empty when it had none.
  virtual std::string FaultCause() const { return {}; }
  // Of the bytes the current job was written, how many the printer itself has not taken yet,
  // where the port can tell: a network printer's unacknowledged bytes, what a print command has
  // not read, a terminal line's output queue, 0 for a device or file that takes what it is
  // written. After a job ended, what was last known. Nothing when the port cannot tell.
  virtual std::optional<size_t> Backlog() const { return std::nullopt; }
  // The listing's name as people see it in a print queue (code page 850), given before the first
  // Write. Ports without a queue have no use for it.
  virtual void NameJob(std::string_view /*name*/) {}
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_PORT_H_
