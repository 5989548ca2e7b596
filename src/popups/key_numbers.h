/*
 * Names the key numbers the pop-ups compare keys against: a character key is its character code, a
 * key without a character is its scan code shifted into the high byte, e.g. scan code 0x47 gives
 * 0x4700. A scan code of 0x80 or more gives a negative number.
 */
#ifndef ZUL_POPUPS_KEY_NUMBERS_H_
#define ZUL_POPUPS_KEY_NUMBERS_H_

#include <cstdint>

#include "console/scan_codes.h"
#include "util/cp850.h"

namespace zul::key_number {

// The KeyNumber of a key without a character: its scan code in the high byte.
constexpr int16_t FromScan(int scan_code) { return static_cast<int16_t>(scan_code << 8); }
// Expects a lower-case letter, since it indexes the letter scan-code table from 'a'.
constexpr int16_t Alt(char letter) {
  return FromScan(scan::kLetterScanCodes[static_cast<size_t>(letter - 'a')]);
}

inline constexpr int16_t kEsc = 27;
inline constexpr int16_t kEuro = kEuroByte;
inline constexpr int16_t kF1 = FromScan(scan::kF1);
inline constexpr int16_t kF10 = FromScan(scan::kF1 + 9);
inline constexpr int16_t kF11 = FromScan(scan::kF11);
inline constexpr int16_t kF12 = FromScan(scan::kF12);
inline constexpr int16_t kUp = FromScan(scan::kUp);
inline constexpr int16_t kDown = FromScan(scan::kDown);
inline constexpr int16_t kLeft = FromScan(scan::kLeft);
inline constexpr int16_t kRight = FromScan(scan::kRight);
inline constexpr int16_t kHome = FromScan(scan::kHome);
inline constexpr int16_t kEnd = FromScan(scan::kEnd);
inline constexpr int16_t kPageUp = FromScan(scan::kPageUp);
inline constexpr int16_t kPageDown = FromScan(scan::kPageDown);

}  // namespace zul::key_number

#endif  // ZUL_POPUPS_KEY_NUMBERS_H_
