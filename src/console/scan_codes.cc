/*
 * Translates what a terminal sends for special keys into the PC scan codes of scan_codes.h,
 * through three lookups that keep no state and do not call each other; each returns 0 for input it
 * does not know, so a caller can treat 0 as no key.
 */
#include "console/scan_codes.h"

namespace zul {

namespace {

using scan::kDelete;
using scan::kDown;
using scan::kEnd;
using scan::kF1;
using scan::kF11;
using scan::kF12;
using scan::kF6;
using scan::kHome;
using scan::kInsert;
using scan::kKeypad5;
using scan::kLeft;
using scan::kLetterScanCodes;
using scan::kPageDown;
using scan::kPageUp;
using scan::kRight;
using scan::kUp;

constexpr int kKeypadBeginKey = 57427;
}  // namespace

int AltScanCode(uint32_t c) {
  if (c >= 'a' && c <= 'z') return kLetterScanCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetterScanCodes[c - 'A'];
  // Digits 1..9 take consecutive codes, so '3' gives 0x78 + 2 = 0x7A, and '0', '-' and '='
  // continue the run after '9'.
  if (c >= '1' && c <= '9') return 0x78 + static_cast<int>(c - '1');
  if (c == '0') return 0x81;
  if (c == '-') return 0x82;
  if (c == '=') return 0x83;
  return 0;
}

int LetterKeyScanCode(char final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':  // keypad 5 without Num Lock (xterm)
    case 'G':  // the same on the Linux console
      return kKeypad5;
    // P..S are consecutive, so 'R' gives kF1 + 2.
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + (final - 'P');
    default:
      return 0;
  }
}

int TildeKeyScanCode(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 23:
      return kF11;
    case 24:
      return kF12;
    case kKeypadBeginKey:  // the keyboard protocol's keypad 5
      return kKeypad5;
    default:
      break;
  }
  // Numbers 16 and 22 fall through to 0: 11..15 count up from kF1 and 17..21 from kF6, so 18 gives
  // kF6 + 1.
  if (number >= 11 && number <= 15) return kF1 + (number - 11);
  if (number >= 17 && number <= 21) return kF6 + (number - 17);
  return 0;
}

}  // namespace zul
