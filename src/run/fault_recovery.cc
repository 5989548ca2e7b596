/*
 * Builds the user's message for a printer fault and asks what to do about it. The prompt rings,
 * opens a message box, waits for one key, pops the box and maps Esc to abandon and any other key
 * to retry.
 */
#include "run/fault_recovery.h"

#include "locale/system_texts.h"
#include "platform/fault.h"
#include "popups/key_wait.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

constexpr int kEsc = 27;

}  // namespace

std::string FaultMessage(Language language, Fault fault) {
  const SystemTexts& texts = TextsIn(language);
  switch (fault) {
    case Fault::kNoAnswer:
      return std::string(texts.no_answer);
    case Fault::kPrinterFault:
      return std::string(texts.off_line);
    case Fault::kOutOfPaper:
      return std::string(texts.no_paper);
    // A fault without a text of its own reads as a start text, then the fault's number, then an
    // end text.
    default:
      return std::string(texts.other_fault_start) + std::to_string(FaultNumber(fault)) +
             std::string(texts.other_fault_end);
  }
}

FaultAnswer PrinterFaultPrompt::Handle(const PrinterFault& fault) {
  screen_.console.Alert();
  ShowMessageBox(screen_, 24, FaultMessage(language_, fault.number), fault.printer_words);
  const int16_t key = WaitKey(screen_.console, keys_);
  PopWindow(screen_);
  return key == kEsc ? FaultAnswer::kAbandon : FaultAnswer::kRetry;
}

}  // namespace zul
