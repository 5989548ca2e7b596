#ifndef ZUL_CONSOLE_TERMINAL_CHARSET_H_
#define ZUL_CONSOLE_TERMINAL_CHARSET_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zul {

// How CP850 bytes meet the terminal's character set, both ways. Built once per run (see
// charset_posix.h); tests fill one by hand.
struct TerminalCharset {
  // The bytes that show each CP850 byte on the terminal: never a control code, always one cell.
  std::array<std::string, 256> glyphs;
  // True when the terminal sends UTF-8; otherwise each byte is one character.
  bool utf8 = true;
  // Unicode code point -> CP850 byte, for UTF-8 input and for text the terminal reports as code
  // points. Printable ASCII is never looked up.
  std::unordered_map<uint32_t, uint8_t> from_unicode;
  // Terminal byte (0x80..0xFF) -> CP850 byte, for single-byte character sets.
  std::unordered_map<uint8_t, uint8_t> from_byte;
};

// CP850 text in the terminal's character set, control bytes shown as glyphs.
inline std::string ShowCp850(const TerminalCharset& charset, std::string_view text) {
  std::string shown;
  for (char c : text) shown += charset.glyphs[static_cast<uint8_t>(c)];
  return shown;
}

}  // namespace zul

#endif  // ZUL_CONSOLE_TERMINAL_CHARSET_H_
