#include "printer/line_translation.h"

#include <array>
#include <cstdint>

#include "printer/printer_modes.h"

namespace zul {
namespace {

// The modes that close a style (bold, underline, italic off), in table order: a line that leaves
// a style on ends with them.
constexpr size_t kClosingCount = [] {
  size_t n = 0;
  for (const PrinterMode& mode : kPrinterModes) n += mode.kind == ModeKind::kStyle && !mode.on;
  return n;
}();
constexpr std::array<const PrinterMode*, kClosingCount> kClosingModes = [] {
  std::array<const PrinterMode*, kClosingCount> modes{};
  size_t n = 0;
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.kind == ModeKind::kStyle && !mode.on) modes[n++] = &mode;
  }
  return modes;
}();

}  // namespace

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
  for (const PrinterMode* mode : kClosingModes) {
    if (left_on[StyleIndex(mode->style)]) out.Add(sequences.profile[mode->slot]);
  }
}

}  // namespace zul
