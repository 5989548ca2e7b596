#include "printer/line_translation.h"

#include <array>
#include <cstdint>

#include "printer/printer_modes.h"

namespace zul {

void TranslateLine(const PrintedLine& line, const ControlSequences& sequences, PrinterStream& out) {
  // Which styles the line has left on, by style.
  std::array<bool, kPrinterStyles> left_on{};
  line.Walk([&](std::string_view text) { out.Add(text); },
            [&](uint8_t code) {
              if (code == kResetMarker) {
                out.Add(sequences.reset);
              } else if (const PrinterMode* mode = ModeOfMarker(code)) {
                out.Add(sequences.profile[mode->slot]);
                if (mode->kind == ModeKind::kStyle) left_on[StyleIndex(mode->style)] = mode->on;
              }
            });
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.kind == ModeKind::kStyle && !mode.on && left_on[StyleIndex(mode.style)]) {
      out.Add(sequences.profile[mode.slot]);
    }
  }
}

}  // namespace zul
