#include "run/fault_recovery.h"

#include <array>

#include "platform/fault.h"
#include "popups/key_wait.h"
#include "screen/message_box.h"
#include "screen/window_stack.h"

namespace zul {
namespace {

constexpr char kNoAnswer[] = "CONNECTEU IMPRESSORA I POLSEU QUALSEVOL TECLA.";
constexpr char kOffLine[] = "IMPRESSORA FORA DE L\xD6NIA. POLSEU QUALSEVOL TECLA.";
constexpr char kNoPaper[] = "IMPRESSORA SENSE PAPER. POLSEU QUALSEVOL TECLA.";
constexpr char kUnknownStart[] = "ERROR INDETERMINAT ";
constexpr char kUnknownEnd[] =
    ". TRUQUEU AL VOSTRE DISTRIBU\xD8"
    "DOR.";

struct Translation {
  const char* catalan;
  const char* spanish;
  const char* galician;
  const char* aranese;
};

constexpr std::array<Translation, 5> kTranslations = {{
    {kNoAnswer, "CONECTE IMPRESORA Y PULSE CUALQUIER TECLA.",
     "CONECTE IMPRESSORA E PULSE QUALQUER TECLA.",
     "CONNECTATZ IMPRESSORA E POSSEU QUINSEVOLH TECLA."},
    {kOffLine, "IMPRESORA FUERA DE LINEA. PULSE CUALQUIER TECLA.",
     "IMPRESSORA FORA DE LINHA. PULSE QUALQUER TECLA.",
     "IMPRESSORA DEH\xE3RA DE LINHA. POSSEU QUINSEVOLH TECLA."},
    {kNoPaper, "IMPRESORA SIN PAPEL. PULSE CUALQUIER TECLA.",
     "IMPRESSORA SEM PAPEL. PULSE QUALQUER TECLA.",
     "IMPRESSORA SENSE PAP\xD4R. POSSEU QUINSEVOLH TECLA."},
    {kUnknownStart, "ERROR INDETERMINADO ", "ERRO INDETERMINADO ", "ERROR INDETERMINAT "},
    {kUnknownEnd, ". LLAME A SU DISTRIBUIDOR.", ". CHAME AO SEU DISTRIBUIDOR.",
     ". TRUCATZ ATH V\xE3STE DISTRIBU\xD8"
     "DOR."},
}};

constexpr int kEsc = 27;

}  // namespace

std::string TranslateFaultText(std::string_view language, std::string_view text) {
  const char* Translation::*column = nullptr;
  if (language == "SPA") {
    column = &Translation::spanish;
  } else if (language == "GLG") {
    column = &Translation::galician;
  } else if (language == "OCI") {
    column = &Translation::aranese;
  } else {
    return std::string(text);
  }
  for (const Translation& row : kTranslations) {
    if (text == row.catalan) return row.*column;
  }
  return std::string(text);
}

std::string FaultMessage(std::string_view language, Fault fault) {
  switch (fault) {
    case Fault::kNoAnswer:
      return TranslateFaultText(language, kNoAnswer);
    case Fault::kPrinterFault:
      return TranslateFaultText(language, kOffLine);
    case Fault::kOutOfPaper:
      return TranslateFaultText(language, kNoPaper);
    default:
      return TranslateFaultText(language, kUnknownStart) + std::to_string(FaultNumber(fault)) +
             TranslateFaultText(language, kUnknownEnd);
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
