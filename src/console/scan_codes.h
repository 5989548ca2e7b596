#ifndef ZUL_CONSOLE_SCAN_CODES_H_
#define ZUL_CONSOLE_SCAN_CODES_H_

#include <array>
#include <cstdint>

namespace zul {

// The PC scan codes the Console reports after a NUL byte for keys without a character.
namespace scan {

inline constexpr int kF1 = 0x3B;
inline constexpr int kF6 = 0x40;
inline constexpr int kF11 = 0x85;
inline constexpr int kF12 = 0x86;
inline constexpr int kUp = 0x48;
inline constexpr int kDown = 0x50;
inline constexpr int kLeft = 0x4B;
inline constexpr int kRight = 0x4D;
inline constexpr int kHome = 0x47;
inline constexpr int kEnd = 0x4F;
inline constexpr int kInsert = 0x52;
inline constexpr int kDelete = 0x53;
inline constexpr int kPageUp = 0x49;
inline constexpr int kPageDown = 0x51;
inline constexpr int kKeypad5 = 0x4C;
inline constexpr int kBackTab = 0x0F;

// Letters a..z with Alt.
inline constexpr std::array<uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Keypad 0..9 without Num Lock.
inline constexpr std::array<uint8_t, 10> kKeypadScanCodes = {
    kInsert, kEnd, kDown, kPageDown, kLeft, kKeypad5, kRight, kHome, kUp, kPageUp};

}  // namespace scan

// Alt with a key of the main block (letters, digits, "-", "="): its scan code, or 0.
int AltScanCode(uint32_t character);
// The key of "CSI [1;modifier] letter" or "SS3 letter", or 0.
int LetterKeyScanCode(char final);
// The key of "CSI number [;modifier] ~", or 0.
int TildeKeyScanCode(int number);

}  // namespace zul

#endif  // ZUL_CONSOLE_SCAN_CODES_H_
