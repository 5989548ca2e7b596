#ifndef ZUL_RUN_FAULT_RECOVERY_H_
#define ZUL_RUN_FAULT_RECOVERY_H_

#include <string>
#include <string_view>

#include "printer/fault_handler.h"
#include "run/session.h"
#include "settings/language.h"

namespace zul {

// The message that tells the user about printer fault `fault`, in `language` (CP850).
std::string FaultMessage(Language language, Fault fault);

// Asks the user what to do about a printer fault: sounds the alert, shows the message in a box
// near row 24, with the printer's own `detail` under it, and waits for a key (the pop-up tools
// stay available meanwhile). Esc abandons the run; any other key or a mouse button release
// retries. The screen is left as it was.
class PrinterFaultPrompt : public FaultHandler {
 public:
  explicit PrinterFaultPrompt(Session& session) : session_(session) {}
  bool Retry(Fault fault, std::string_view detail) override;

 private:
  Session& session_;
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_RECOVERY_H_
