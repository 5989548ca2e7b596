#ifndef ZUL_RUN_PRINTER_PROFILE_H_
#define ZUL_RUN_PRINTER_PROFILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace zul {

// The slots of a printer's control sequences, in the order "Printer.cfg" stores them.
enum ProfileSlot : size_t {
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
  kProfileSlots
};

using PrinterProfile = std::array<std::string, kProfileSlots>;

// Which printer block a device code selects: its digit, plus 1 for "I". 0 means no profile.
int16_t PrinterKey(char device_code);

// The twelve sequences of the printer chosen by `device_code` from the bytes of a "Printer.cfg".
// Bytes past the end of `file` read as 0, so a short or damaged file gives zero-filled or empty
// sequences. Reads at most kPrinterProfileReach bytes of `file`.
PrinterProfile ParsePrinterProfile(std::string_view file, char device_code);

// The furthest a profile can be read: nine digits select at most the ninth block, and every
// number is two decimal characters, so no entry is longer than 99 bytes and no block holds more
// than 99 entries.
inline constexpr size_t kPrinterProfileReach = 10 + 8 * (2 + 99 * (2 + 99)) + 2 + 12 * (2 + 99);

// Reads "Printer.cfg" at `path` for `device_code`. Opening the file creates it empty when it is
// missing; a file that may only be read is still read, and one that cannot be read gives empty
// sequences.
PrinterProfile LoadPrinterProfile(FileSystem& files, const std::string& path, char device_code);

// The five sequences that the reset marker stands for, run together.
std::string ResetSequence(const PrinterProfile& profile);

}  // namespace zul

#endif  // ZUL_RUN_PRINTER_PROFILE_H_
