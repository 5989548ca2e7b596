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
    default:
      return std::string(texts.other_fault_start) + std::to_string(FaultNumber(fault)) +
             std::string(texts.other_fault_end);
  }
}

bool PrinterFaultPrompt::Retry(Fault fault, std::string_view detail) {
  session_.platform.console.Alert();
  ShowMessageBox(session_.screen, 24, FaultMessage(session_.settings.Language, fault), detail);
  const int16_t key = WaitKey(session_.platform.console, session_.keys);
  PopWindow(session_.screen);
  return key != kEsc;
}

}  // namespace zul
