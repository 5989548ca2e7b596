#include "util/digits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "util/ascii_text.h"

namespace zul {

std::string PackDigits(std::string_view digits) {
  size_t n = digits.size();
  std::string text(TrimBlanks(digits));
  text.insert(0, n - text.size(), '0');
  auto value = [&](size_t k) {
    return k < n && text[k] >= '0' && text[k] <= '9' ? text[k] - '0' : 0;
  };
  std::string packed;
  packed.reserve((n + 1) / 2);
  for (size_t i = 0; 2 * i < n; ++i) {
    packed += static_cast<char>(128 + 10 * value(2 * i) + value(2 * i + 1));
  }
  return packed;
}

std::string UnpackDigits(std::string_view packed) {
  std::string digits;
  digits.reserve(packed.size() * 2);
  for (char byte : packed) {
    int v = (static_cast<unsigned char>(byte) & 127) % 100;
    digits += static_cast<char>('0' + v / 10);
    digits += static_cast<char>('0' + v % 10);
  }
  return digits;
}

std::string ZeroPad(double value, int width) {
  if (width <= 0) return {};
  const double magnitude = std::fabs(std::trunc(value));
  std::string text(static_cast<size_t>(width), '0');
  // The usual small number by hand: the C library's formatting of a double costs a hundred times
  // as much, and the window file writes a dozen of them at every window.
  if (magnitude < 1e18) {
    auto whole = static_cast<uint64_t>(magnitude);
    for (size_t i = text.size(); i > 0 && whole > 0; --i, whole /= 10) {
      text[i - 1] = static_cast<char>('0' + whole % 10);
    }
    return text;
  }
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", magnitude);
  text += digits;
  return text.substr(text.size() - static_cast<size_t>(width));
}

}  // namespace zul
