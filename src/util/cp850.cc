/*
 * Converts between the CP850 code page and Unicode. kUpperHalf gives the character of each byte
 * from 128 to 255. kReverse is built from it at compile time and sorted by character, so Cp850Byte
 * can find a character's byte by binary search. Cp850FromUtf8 decodes UTF-8 one character at a
 * time with DecodeUtf8 and writes one byte per character, '?' where the input is malformed or the
 * character has no byte.
 */
#include "util/cp850.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zul {
namespace {

// Bytes 128 to 255.
constexpr std::array<char32_t, 128> kUpperHalf = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 80
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',  // 88
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 90
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00F8', U'\u00A3', U'\u00D8', U'\u00D7', U'\u0192',  // 98
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // A0
    U'\u00BF', U'\u00AE', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',  // A8
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u00C1', U'\u00C2', U'\u00C0',  // B0
    U'\u00A9', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u00A2', U'\u00A5', U'\u2510',  // B8
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u00E3', U'\u00C3',  // C0
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u00A4',  // C8
    U'\u00F0', U'\u00D0', U'\u00CA', U'\u00CB', U'\u00C8', U'\u0131', U'\u00CD', U'\u00CE',  // D0
    U'\u00CF', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u00A6', U'\u00CC', U'\u2580',  // D8
    U'\u00D3', U'\u00DF', U'\u00D4', U'\u00D2', U'\u00F5', U'\u00D5', U'\u00B5', U'\u00FE',  // E0
    U'\u00DE', U'\u00DA', U'\u00DB', U'\u00D9', U'\u00FD', U'\u00DD', U'\u00AF', U'\u00B4',  // E8
    U'\u00AD', U'\u00B1', U'\u2017', U'\u00BE', U'\u00B6', U'\u00A7', U'\u00F7', U'\u00B8',  // F0
    U'\u00B0', U'\u00A8', U'\u00B7', U'\u00B9', U'\u00B3', U'\u00B2', U'\u25A0', U'\u00A0',  // F8
};

// The upper half's bytes by character, for the way back.
struct Reverse {
  // Parallel arrays: bytes[i] is the byte whose character is characters[i].
  std::array<char32_t, 128> characters{};
  std::array<uint8_t, 128> bytes{};
};

constexpr Reverse kReverse = [] {
  Reverse r;
  for (size_t i = 0; i < 128; ++i) {
    r.characters[i] = kUpperHalf[i];
    r.bytes[i] = static_cast<uint8_t>(128 + i);
  }
  // Sorted by character, for a binary search.
  for (size_t i = 1; i < 128; ++i) {
    for (size_t j = i; j > 0 && r.characters[j - 1] > r.characters[j]; --j) {
      std::swap(r.characters[j - 1], r.characters[j]);
      std::swap(r.bytes[j - 1], r.bytes[j]);
    }
  }
  return r;
}();

// The byte of `c`, or '?'.
char Cp850Byte(char32_t c) {
  // CP850 bytes below 128 are ASCII, so those characters map to themselves.
  if (c < 128) return static_cast<char>(c);
  // kEuroSign is handled before the table search and gives kEuroByte.
  if (c == kEuroSign) return static_cast<char>(kEuroByte);
  const auto* end = kReverse.characters.end();
  const auto* at = std::lower_bound(kReverse.characters.begin(), end, c);
  if (at == end || *at != c) return '?';
  return static_cast<char>(kReverse.bytes[static_cast<size_t>(at - kReverse.characters.begin())]);
}

// The character UTF-8 holds at the start of `in` and how many bytes it takes; 0 bytes where they
// begin no well-formed character (overlong forms and surrogates included).
std::pair<char32_t, size_t> DecodeUtf8(std::string_view in) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(in[i]); };
  const uint8_t lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  // Lead bytes 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 only values
  // above U+10FFFF. Those fall to the else branch and are rejected, as are stray continuation
  // bytes 0x80 to 0xBF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (in.size() < length) return {0, 0};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives
    // U+00E9.
    c = c << 6 | (byte(i) & 0x3F);
  }
  // `least` is the smallest value this length may encode, so an overlong E0 80 80 (which decodes
  // to 0) fails here.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0, 0};
  return {c, length};
}

}  // namespace

char32_t Cp850Character(uint8_t byte) {
  return byte < 128 ? char32_t{byte} : kUpperHalf[static_cast<size_t>(byte - 128)];
}

std::string Utf8Of(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes carry eleven bits: U+00E9 becomes 0xC0|3 and 0x80|0x29, that is C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

std::string Cp850FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto [c, length] = DecodeUtf8(utf8);
    // A malformed sequence uses up one input byte and gives one '?', then decoding resumes at the
    // next byte. Every step uses up at least one byte and writes exactly one, so the output never
    // outgrows the reserve.
    out += length == 0 ? '?' : Cp850Byte(c);
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return out;
}

}  // namespace zul
