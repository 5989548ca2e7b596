#ifndef ZUL_PRINTER_CONTROL_SEQUENCES_H_
#define ZUL_PRINTER_CONTROL_SEQUENCES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "printer/printer_modes.h"
#include "printer/printer_profile.h"

namespace zul {

// What each mode marker code stands for on one printer: the control sequence of its mode's slot
// in the profile, the reset marker's five sequences run together, nothing for the other codes;
// and which styles it switches. Looked up once per marker as a line is placed, so each code is
// worked out once, when the profile is read.
class ControlSequences {
 public:
  // Bytes that may be read past the end of any sequence given here, so that a short one can be
  // copied in one piece of this size.
  static constexpr size_t kReadable = 16;

  // Every sequence empty.
  ControlSequences() : ControlSequences(PrinterProfile{}) {}
  explicit ControlSequences(const PrinterProfile& profile);

  const std::string& operator[](ProfileSlot slot) const { return profile_[slot]; }

  // The bytes the marker `code` stands for.
  std::string_view Of(uint8_t code) const {
    const Entry& entry = entries_[code];
    return std::string_view(bytes_.data() + entry.offset, entry.length);
  }
  // The styles left on after the marker `code`, given those on before it: a marker of bold,
  // underline or italic switches its style; every other code leaves them as they were. A set of
  // styles has the bit 1 << StyleIndex(style) for each.
  unsigned StylesAfter(uint8_t code, unsigned styles) const {
    const Entry& entry = entries_[code];
    return (styles & ~entry.style) | (entry.on ? entry.style : 0U);
  }
  // The style a marker of bold, underline or italic switches, as its bit; 0 for other codes.
  unsigned StyleOf(uint8_t code) const { return entries_[code].style; }
  // The markers that close a style (bold, underline, italic off), in table order: a line that
  // leaves a style on ends with their sequences.
  static constexpr auto kClosingMarkers = [] {
    std::array<uint8_t, 3> markers{};
    size_t n = 0;
    for (const PrinterMode& mode : kPrinterModes) {
      if (mode.kind == ModeKind::kStyle && !mode.on) markers[n++] = mode.marker;
    }
    return markers;
  }();

 private:
  struct Entry {
    uint32_t offset = 0;  // in bytes_
    uint32_t length = 0;
    uint8_t style = 0;  // the style bit a marker of bold, underline or italic switches
    bool on = false;
  };

  PrinterProfile profile_;
  std::string bytes_;  // what every code stands for, one after the other
  std::array<Entry, 256> entries_{};
};

}  // namespace zul

#endif  // ZUL_PRINTER_CONTROL_SEQUENCES_H_
