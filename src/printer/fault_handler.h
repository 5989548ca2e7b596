#ifndef ZUL_PRINTER_FAULT_HANDLER_H_
#define ZUL_PRINTER_FAULT_HANDLER_H_

#include <string>

#include "platform/fault.h"
#include "printer/page_state.h"

namespace zul {

// One printer fault, told whole in one call.
struct PrinterFault {
  Fault number = Fault::kNone;
  // The system's error text behind the fault ("No space left on device"), or empty.
  std::string system_text = {};
  // What the printer itself said (a print command's last line of error output), or empty.
  std::string printer_words = {};
  // The job that held the bytes already taken is over: a retry sends the whole listing again as
  // a new job. Otherwise a retry goes on right after the bytes the printer took.
  bool new_job = false;
  // Where the printer stopped: output goes out in large writes, so a fault may surface after
  // later lines were taken in; these are the counters as the line of the failed write began.
  PageState position = {};
  bool operator==(const PrinterFault&) const = default;
};

enum class FaultAnswer { kRetry, kAbandon };

// Decides what happens after a printer fault. Handlers compose by holding the next one.
class FaultHandler {
 public:
  virtual ~FaultHandler() = default;
  [[nodiscard]] virtual FaultAnswer Handle(const PrinterFault& fault) = 0;
};

// Abandons at the first fault; used where nobody can be asked.
class AbandoningFaultHandler : public FaultHandler {
 public:
  FaultAnswer Handle(const PrinterFault&) override { return FaultAnswer::kAbandon; }
};

}  // namespace zul

#endif  // ZUL_PRINTER_FAULT_HANDLER_H_
