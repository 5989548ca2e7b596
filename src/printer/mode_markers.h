#ifndef ZUL_PRINTER_MODE_MARKERS_H_
#define ZUL_PRINTER_MODE_MARKERS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "printer/printer_modes.h"

namespace zul {

// The printer modes asked for by attribute commands, kept for the whole run as lists of mode
// markers. A mode marker is a byte 0 followed by the marker code of a printer mode (kPrinterModes)
// or kResetMarker; it stands in a printed line for a control sequence until the line is sent.
struct ModeMarkers {
  std::string PitchMarkers;  // pitch and double width
  std::string StyleMarkers;  // bold, underline, italic
  bool PitchChanged = false;
  bool StyleChanged = false;
  // Whether the last command for each switched style (double width, bold, underline, italic)
  // switched it on; a reset leaves them alone.
  std::array<bool, kPrinterStyles> switched_on{};

  bool on(PrinterStyle style) const { return switched_on[StyleIndex(style)]; }
};

// Applies the letters of one attribute command ("@", "N", "E", "Q", "X", "B", "U", "I", in either
// case; others are skipped) from left to right. Both changed flags are cleared first.
void AttrCommand(std::string_view letters, ModeMarkers& modes);

// Takes the first marker with `code` out of a list of markers; false when there is none.
bool RemoveFirstMarker(std::string& markers, uint8_t code);

}  // namespace zul

#endif  // ZUL_PRINTER_MODE_MARKERS_H_
