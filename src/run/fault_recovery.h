#ifndef ZUL_RUN_FAULT_RECOVERY_H_
#define ZUL_RUN_FAULT_RECOVERY_H_

#include <string>

#include "popups/key_state.h"
#include "printer/fault_handler.h"
#include "screen/screen_context.h"
#include "settings/language.h"

namespace zul {

// The message that tells the user about printer fault `fault`, in `language` (CP850).
std::string FaultMessage(Language language, Fault fault);

// Asks the user what to do about a printer fault: sounds the alert, shows the message in
// `language` in a box near row 24, with the printer's own words under it, and waits for a key
// (the pop-up tools registered in `keys` stay available meanwhile). Esc abandons the run; any
// other key or a mouse button release retries. The screen is left as it was.
class PrinterFaultPrompt : public FaultHandler {
 public:
  PrinterFaultPrompt(const ScreenContext& screen, KeyState& keys, Language language)
      : screen_(screen), keys_(keys), language_(language) {}
  FaultAnswer Handle(const PrinterFault& fault) override;

 private:
  ScreenContext screen_;
  KeyState& keys_;
  Language language_;
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_RECOVERY_H_
