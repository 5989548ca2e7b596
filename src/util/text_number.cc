#include "util/text_number.h"

#include <cmath>
#include <string>

namespace zul {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

double RadixNumber(std::string_view digits, int base) {
  double value = 0;
  for (char c : digits) {
    int d = DigitValue(c);
    if (d >= base) break;
    value = value * base + d;
  }
  return value;
}

size_t SkipLeadingBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
    ++i;
  }
  return i;
}

// A plain integer from position `i` on: a sign, at most 15 digits, and nothing after them that
// would continue the number. Plain integers are by far the most common numbers in command files.
bool PlainInteger(std::string_view text, size_t i, int64_t* value) {
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  size_t first_digit = i;
  int64_t magnitude = 0;
  while (i < text.size() && i - first_digit < 15 && text[i] >= '0' && text[i] <= '9') {
    magnitude = magnitude * 10 + (text[i++] - '0');
  }
  if (i == first_digit) return false;
  if (i < text.size()) {
    char c = text[i];
    if ((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      return false;
    }
  }
  *value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

int16_t TextToInt16(std::string_view text) {
  int64_t value;
  if (PlainInteger(text, SkipLeadingBlanks(text), &value)) {
    return value >= -32768 && value <= 32767 ? static_cast<int16_t>(value) : int16_t{-32768};
  }
  return ToInt16Clamped(TextToNumber(text));
}

double TextToNumber(std::string_view text) {
  size_t i = SkipLeadingBlanks(text);
  if (i + 1 < text.size() && text[i] == '&') {
    switch (text[i + 1]) {
      case 'H':
      case 'h':
        return RadixNumber(text.substr(i + 2), 16);
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        return RadixNumber(text.substr(i + 2), 8);
      case 'B':
      case 'b':
        return RadixNumber(text.substr(i + 2), 2);
      default:
        return 0;
    }
  }
  int64_t plain;
  if (PlainInteger(text, i, &plain)) return static_cast<double>(plain);
  // Collect the longest prefix that forms a number and let strtod read it ("D" becomes "E").
  std::string number;
  auto is_digit = [&](size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  bool digits = false;
  while (is_digit(i)) number += text[i++], digits = true;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (is_digit(i)) number += text[i++], digits = true;
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t k = i + 1;
    std::string exponent = "e";
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponent += text[k++];
    if (is_digit(k)) {
      while (is_digit(k)) exponent += text[k++];
      number += exponent;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

double RemainderOfWhole(double whole, double power_of_two) {
  // Dividing by a power of two is exact, and so is what follows: the remainder of a whole
  // number is itself whole, and smaller than the divisor. fmod itself would need the maths
  // library, which every run would then load.
  return whole - power_of_two * std::trunc(whole / power_of_two);
}

double RoundHalfEven(double value) {
  double floor = std::floor(value);
  double fraction = value - floor;  // exact for every finite double
  if (fraction < 0.5) return floor;
  if (fraction > 0.5) return floor + 1;
  return RemainderOfWhole(floor, 2.0) == 0 ? floor : floor + 1;
}

int16_t ToInt16Clamped(double value) {
  if (value >= -32768.0 && value <= 32767.0) {
    int whole = static_cast<int>(value);
    if (whole == value) return static_cast<int16_t>(whole);
  }
  double rounded = RoundHalfEven(value);
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) return -32768;
  return static_cast<int16_t>(rounded);
}

int16_t ToInt16Wrapped(double value) {
  double rounded = RoundHalfEven(value);
  if (!std::isfinite(rounded)) return -32768;
  double low = RemainderOfWhole(rounded, 65536.0);
  if (low < 0) low += 65536.0;
  return static_cast<int16_t>(static_cast<uint16_t>(low));
}

}  // namespace zul
