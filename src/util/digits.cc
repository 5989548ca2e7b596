#include "util/digits.h"

#include <cmath>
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
  char digits[400];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(std::trunc(value)));
  std::string text = std::string(static_cast<size_t>(width), '0') + digits;
  return text.substr(text.size() - static_cast<size_t>(width));
}

}  // namespace zul
