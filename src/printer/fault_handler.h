#ifndef ZUL_PRINTER_FAULT_HANDLER_H_
#define ZUL_PRINTER_FAULT_HANDLER_H_

#include <string_view>

#include "platform/fault.h"
#include "printer/page_state.h"

namespace zul {

// Decides what happens after a printer fault.
class FaultHandler {
 public:
  virtual ~FaultHandler() = default;
  // Output is sent in large writes, so a fault may surface after later lines were taken in:
  // before Retry, this says where the printer stopped, as the counters stood when the line of
  // the failed write began.
  virtual void ShowPosition(const PageState& /*position*/) {}
  // Before Retry: the system's error text behind the fault, empty when there is none.
  virtual void ShowCause(std::string_view /*cause*/) {}
  // True: try again. False: the user abandons the run. `detail` is what the printer itself said
  // (a print command's last line of error output), shown under the message; often empty.
  [[nodiscard]] virtual bool Retry(Fault fault, std::string_view detail) = 0;
};

// Abandons at the first fault; used where nobody can be asked.
class AbandoningFaultHandler : public FaultHandler {
 public:
  bool Retry(Fault, std::string_view) override { return false; }
};

}  // namespace zul

#endif  // ZUL_PRINTER_FAULT_HANDLER_H_
