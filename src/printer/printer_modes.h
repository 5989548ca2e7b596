#ifndef ZUL_PRINTER_PRINTER_MODES_H_
#define ZUL_PRINTER_PRINTER_MODES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace zul {

// The slots of a printer's control sequences, in the order the printer profile stores them.
enum class ProfileSlot : uint8_t {
  kPitch10,
  kPitch12,
  kPitch17,
  kDoubleWidthOn,
  kDoubleWidthOff,
  kUnderlineOn,
  kUnderlineOff,
  kBoldOn,
  kBoldOff,
  kItalicOn,
  kItalicOff,
  kPageStart,
};
constexpr size_t SlotIndex(ProfileSlot slot) { return static_cast<size_t>(slot); }
inline constexpr size_t kProfileSlots = SlotIndex(ProfileSlot::kPageStart) + 1;

// What a control sequence changes on paper.
enum class PrinterStyle : uint8_t { kPitch, kDoubleWidth, kBold, kUnderline, kItalic, kPageStart };
constexpr size_t StyleIndex(PrinterStyle style) { return static_cast<size_t>(style); }
inline constexpr size_t kPrinterStyles = StyleIndex(PrinterStyle::kPageStart) + 1;

// How the marker of a mode is kept between attribute commands (ModeMarkers).
enum class ModeKind : uint8_t {
  kPitch,  // among the pitch markers; choosing a pitch takes the other pitches out
  kWidth,  // among the pitch markers; on and off both stay there, the later one wins
  kStyle,  // among the style markers, the new state replacing the old; closed at the end of a
           // line that leaves it on
  kPage,   // no marker
};

// One control sequence of a printer profile and the mode marker that stands for it.
struct PrinterMode {
  ProfileSlot slot;
  std::string_view name;  // the slot's name, as listings of printer output show it
  uint8_t marker;         // the code after a byte 0 in a printed line; 0 for none
  char letter;            // the attribute command letter that asks for it; 0 for none
  PrinterStyle style;
  uint8_t pitch;  // characters per inch of a pitch (17 stands for 120/7); 0 for the rest
  bool on;        // switches its style on (a pitch is always on)
  ModeKind kind;
  bool resets;  // one of the sequences the reset marker stands for
};

// The printer-mode vocabulary. Rows stand in the order in which the reset marker and the end of
// a line send their sequences.
inline constexpr PrinterMode kPrinterModes[] = {
    // clang-format off
    // slot                         name              marker letter style                    pitch on     kind              resets
    {ProfileSlot::kPitch10,        "Pitch10",        18,    'N',   PrinterStyle::kPitch,       10, true,  ModeKind::kPitch, true},
    {ProfileSlot::kPitch12,        "Pitch12",        19,    'E',   PrinterStyle::kPitch,       12, true,  ModeKind::kPitch, false},
    {ProfileSlot::kPitch17,        "Pitch17",        20,    'Q',   PrinterStyle::kPitch,       17, true,  ModeKind::kPitch, false},
    {ProfileSlot::kDoubleWidthOn,  "DoubleWidthOn",  21,    'X',   PrinterStyle::kDoubleWidth,  0, true,  ModeKind::kWidth, false},
    {ProfileSlot::kDoubleWidthOff, "DoubleWidthOff", 22,    'X',   PrinterStyle::kDoubleWidth,  0, false, ModeKind::kWidth, true},
    {ProfileSlot::kBoldOn,         "BoldOn",         30,    'B',   PrinterStyle::kBold,         0, true,  ModeKind::kStyle, false},
    {ProfileSlot::kBoldOff,        "BoldOff",        28,    'B',   PrinterStyle::kBold,         0, false, ModeKind::kStyle, true},
    {ProfileSlot::kUnderlineOn,    "UnderlineOn",    31,    'U',   PrinterStyle::kUnderline,    0, true,  ModeKind::kStyle, false},
    {ProfileSlot::kUnderlineOff,   "UnderlineOff",   29,    'U',   PrinterStyle::kUnderline,    0, false, ModeKind::kStyle, true},
    {ProfileSlot::kItalicOn,       "ItalicOn",       16,    'I',   PrinterStyle::kItalic,       0, true,  ModeKind::kStyle, false},
    {ProfileSlot::kItalicOff,      "ItalicOff",      15,    'I',   PrinterStyle::kItalic,       0, false, ModeKind::kStyle, true},
    {ProfileSlot::kPageStart,      "PageStart",       0,     0,    PrinterStyle::kPageStart,    0, true,  ModeKind::kPage,  false},
    // clang-format on
};

// The reset marker stands for every sequence marked `resets`, run together in table order; the
// attribute command letter kResetLetter asks for it.
inline constexpr uint8_t kResetMarker = 17;
inline constexpr char kResetLetter = '@';

namespace printer_modes_internal {

inline constexpr size_t kNone = std::size(kPrinterModes);

inline constexpr std::array<uint8_t, 256> kByMarker = [] {
  std::array<uint8_t, 256> rows{};
  rows.fill(static_cast<uint8_t>(kNone));
  for (size_t row = 0; row < std::size(kPrinterModes); ++row) {
    if (kPrinterModes[row].marker != 0) rows[kPrinterModes[row].marker] = static_cast<uint8_t>(row);
  }
  return rows;
}();

inline constexpr std::array<uint8_t, kProfileSlots> kBySlot = [] {
  std::array<uint8_t, kProfileSlots> rows{};
  for (size_t row = 0; row < std::size(kPrinterModes); ++row) {
    rows[SlotIndex(kPrinterModes[row].slot)] = static_cast<uint8_t>(row);
  }
  return rows;
}();

constexpr const PrinterMode* SwitchOf(PrinterStyle style, bool on) {
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.style == style && mode.on == on) return &mode;
  }
  return nullptr;
}

}  // namespace printer_modes_internal

// The mode a marker code stands for; null for the reset marker and for codes that stand for
// nothing.
constexpr const PrinterMode* ModeOfMarker(uint8_t code) {
  size_t row = printer_modes_internal::kByMarker[code];
  return row == printer_modes_internal::kNone ? nullptr : &kPrinterModes[row];
}

// The mode of a profile slot.
constexpr const PrinterMode& ModeOfSlot(ProfileSlot slot) {
  return kPrinterModes[printer_modes_internal::kBySlot[SlotIndex(slot)]];
}

// The first mode that the (upper-case) attribute command letter asks for: a pitch, or the "on"
// mode of a switch; null for the reset letter and letters that ask for nothing.
constexpr const PrinterMode* ModeOfLetter(char letter) {
  for (const PrinterMode& mode : kPrinterModes) {
    if (mode.letter != 0 && mode.letter == letter) return &mode;
  }
  return nullptr;
}

// The modes that switch `style` on and off. A pitch and the page start have only an on mode.
constexpr const PrinterMode* OnModeOf(PrinterStyle style) {
  return printer_modes_internal::SwitchOf(style, true);
}
constexpr const PrinterMode* OffModeOf(PrinterStyle style) {
  return printer_modes_internal::SwitchOf(style, false);
}

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_MODES_H_
