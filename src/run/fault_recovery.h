#ifndef ZUL_RUN_FAULT_RECOVERY_H_
#define ZUL_RUN_FAULT_RECOVERY_H_

#include <string>
#include <string_view>

#include "popups/key_state.h"
#include "printer/fault_handler.h"
#include "screen/screen_context.h"

namespace zul {

// The message `text` (Catalan, CP850) in the language `language`: "SPA", "GLG" or "OCI", matched
// exactly. Any other language, and any text without a translation, gives `text` unchanged.
std::string TranslateFaultText(std::string_view language, std::string_view text);

// The message that tells the user about printer fault `fault`, in `language`.
std::string FaultMessage(std::string_view language, Fault fault);

// Asks the user what to do about a printer fault: sounds the alert, shows the message in
// `language` in a box near row 24, with the printer's own words under it, and waits for a key
// (the pop-up tools registered in `keys` stay available meanwhile). Esc abandons the run; any
// other key or a mouse button release retries. The screen is left as it was.
class PrinterFaultPrompt : public FaultHandler {
 public:
  PrinterFaultPrompt(const ScreenContext& screen, KeyState& keys, std::string language)
      : screen_(screen), keys_(keys), language_(std::move(language)) {}
  FaultAnswer Handle(const PrinterFault& fault) override;

 private:
  ScreenContext screen_;
  KeyState& keys_;
  std::string language_;
};

}  // namespace zul

#endif  // ZUL_RUN_FAULT_RECOVERY_H_
