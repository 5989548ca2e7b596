#ifndef ZUL_PRINTER_PRINTER_PROFILE_H_
#define ZUL_PRINTER_PRINTER_PROFILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "printer/printer_modes.h"

namespace zul {

// The twelve control sequences of a printer, one for each slot.
struct PrinterProfile {
  std::array<std::string, kProfileSlots> sequences;

  const std::string& operator[](ProfileSlot slot) const { return sequences[SlotIndex(slot)]; }
  std::string& operator[](ProfileSlot slot) { return sequences[SlotIndex(slot)]; }
  // In slot order, as the printer profile stores them.
  auto begin() { return sequences.begin(); }
  auto end() { return sequences.end(); }
  auto begin() const { return sequences.begin(); }
  auto end() const { return sequences.end(); }
  bool operator==(const PrinterProfile&) const = default;
};

// Which printer block a device code selects: its digit, plus 1 for "I". 0 means no profile.
int16_t PrinterKey(char device_code);

// The twelve sequences of the printer chosen by `device_code` from the bytes of a printer profile.
// Bytes past the end of `file` read as 0, so a short or damaged file gives zero-filled or empty
// sequences. Reads at most kPrinterProfileReach bytes of `file`.
PrinterProfile ParsePrinterProfile(std::string_view file, char device_code);

// The furthest a profile can be read: nine digits select at most the ninth block, and every
// number is two decimal characters, so no entry is longer than 99 bytes and no block holds more
// than 99 entries.
inline constexpr size_t kPrinterProfileReach = 10 + 8 * (2 + 99 * (2 + 99)) + 2 + 12 * (2 + 99);

// Reads the printer profile at `path` for `device_code`. Opening the file creates it empty when it
// is missing; a file that may only be read is still read, and one that cannot be read gives empty
// sequences.
PrinterProfile LoadPrinterProfile(FileSystem& files, const std::string& path, char device_code);

// The sequences that the reset marker stands for, run together.
std::string ResetSequence(const PrinterProfile& profile);

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_PROFILE_H_
