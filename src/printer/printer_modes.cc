#include "printer/printer_modes.h"

namespace zul {
namespace {

// The table is checked where it is built: a slip in it would change printer bytes silently.
constexpr bool EverySlotOnce() {
  if (std::size(kPrinterModes) != kProfileSlots) return false;
  for (size_t slot = 0; slot < kProfileSlots; ++slot) {
    int rows = 0;
    for (const PrinterMode& mode : kPrinterModes) rows += SlotIndex(mode.slot) == slot ? 1 : 0;
    if (rows != 1) return false;
  }
  return true;
}

// Every marker code stands for one mode, and every letter asks for one style.
constexpr bool MarkersDistinct() {
  for (size_t row = 0; row < std::size(kPrinterModes); ++row) {
    const PrinterMode& mode = kPrinterModes[row];
    if ((mode.marker == 0) != (mode.kind == ModeKind::kPage)) return false;
    if ((mode.pitch != 0) != (mode.style == PrinterStyle::kPitch)) return false;
    if ((mode.style == PrinterStyle::kPitch) != (mode.kind == ModeKind::kPitch)) return false;
    if (mode.marker == kResetMarker || mode.letter == kResetLetter) return false;
    for (size_t other = row + 1; other < std::size(kPrinterModes); ++other) {
      if (mode.marker != 0 && kPrinterModes[other].marker == mode.marker) return false;
      if (mode.letter != 0 && kPrinterModes[other].letter == mode.letter &&
          kPrinterModes[other].style != mode.style) {
        return false;
      }
    }
  }
  return true;
}

// A switch has an on and an off mode under one letter, the on mode first; a pitch is only on. (Rows
// are compared by index: the sanitizer build cannot compare pointers here.)
constexpr bool SwitchesPaired() {
  for (size_t row = 0; row < std::size(kPrinterModes); ++row) {
    const PrinterMode& mode = kPrinterModes[row];
    bool is_switch = mode.kind == ModeKind::kWidth || mode.kind == ModeKind::kStyle;
    if (!is_switch && !mode.on) return false;
    int partners = 0;
    for (size_t other = 0; other < std::size(kPrinterModes); ++other) {
      const PrinterMode& partner = kPrinterModes[other];
      if (partner.style != mode.style || partner.on == mode.on) continue;
      ++partners;
      if (partner.letter != mode.letter || partner.kind != mode.kind) return false;
      if (mode.on != (row < other)) return false;
    }
    if (partners != (is_switch ? 1 : 0)) return false;
  }
  return true;
}

// The reset puts the printer back to pitch 10 with every switch off.
constexpr bool ResetsToTheStart() {
  int pitches = 0;
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.kind == ModeKind::kPitch) {
      pitches += mode.resets ? 1 : 0;
    } else if (mode.resets != (mode.kind != ModeKind::kPage && !mode.on)) {
      return false;
    }
  }
  return pitches == 1 && ModeOfSlot(ProfileSlot::kPitch10).resets &&
         ModeOfSlot(ProfileSlot::kPitch10).pitch == 10;
}

static_assert(EverySlotOnce());
static_assert(MarkersDistinct());
static_assert(SwitchesPaired());
static_assert(ResetsToTheStart());

}  // namespace
}  // namespace zul
