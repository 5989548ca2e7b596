#include "locale/number_mask.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace zul {
namespace {

constexpr std::string_view kDigitPositions = "9Zz*";
constexpr std::string_view kDigitAndSignPositions = "9Zz*-+";

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// |value| * 10^decimals as a 64-bit float: one exact power for the masks in use, and a scaling
// in steps for absurdly many decimals, so that only a truly huge product becomes infinite.
double Scale(double magnitude, size_t decimals) {
  if (magnitude == 0) return 0;
  if (decimals < std::size(kPowersOfTen)) return magnitude * kPowersOfTen[decimals];
  while (decimals > 308 && std::isfinite(magnitude)) {
    magnitude *= 1e308;
    decimals -= 308;
  }
  return magnitude * std::pow(10.0, static_cast<double>(decimals));
}

// The largest finite double has 309 digits.
constexpr size_t kMaxDigits = 320;

// The digits of `scaled` rounded half to even, without leading zeros; none for zero.
size_t RoundedDigits(double scaled, char* digits) {
  double whole = std::trunc(scaled);
  const double fraction = scaled - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) == 1.0)) whole += 1.0;
  if (whole == 0) return 0;
  if (whole < 18446744073709551616.0) {
    uint64_t n = static_cast<uint64_t>(whole);
    char reversed[20];
    size_t length = 0;
    for (; n != 0; n /= 10) reversed[length++] = static_cast<char>('0' + n % 10);
    for (size_t i = 0; i < length; ++i) digits[i] = reversed[length - 1 - i];
    return length;
  }
  // Every digit of the float's exact value, as far out as 1.8e308.
  const auto result =
      std::to_chars(digits, digits + kMaxDigits, whole, std::chars_format::fixed, 0);
  return static_cast<size_t>(result.ptr - digits);
}

// The character shown where no digit is left, and whether the last digit position showed it.
struct FillState {
  char fill = 0;  // 0 while there is none
  bool filled = false;
};

}  // namespace

NumberMask ParseNumberMask(std::string_view mask) {
  NumberMask parsed;
  parsed.text = mask;
  parsed.is_signed = mask.find_first_of("-+") != std::string_view::npos;
  const size_t point = mask.find('.');
  if (point == std::string_view::npos) return parsed;
  parsed.point = point + 1;
  if (parsed.point == mask.size()) return parsed;
  const std::string_view after = mask.substr(parsed.point);
  for (char c : after) {
    if (kDigitAndSignPositions.find(c) != std::string_view::npos) ++parsed.after_point;
  }
  if (parsed.after_point == 0) return parsed;
  const size_t run_end = after.find_first_not_of(kDigitPositions);
  parsed.decimals = run_end == std::string_view::npos ? after.size() : run_end;
  return parsed;
}

std::string FormatNumber(std::string_view mask, double value, char decimal, char thousands) {
  const int64_t length = static_cast<int64_t>(mask.size());
  const NumberMask parsed = ParseNumberMask(mask);
  const int64_t decimals = static_cast<int64_t>(parsed.decimals);
  const double scaled = Scale(std::fabs(value), parsed.decimals);
  if (!std::isfinite(scaled)) return std::string(mask.size(), '!');

  char digits[kMaxDigits];
  const int64_t digit_count = static_cast<int64_t>(RoundedDigits(scaled, digits));
  // Digit `index` (1-based from the left), or 0 where the number has none.
  auto digit = [&](int64_t index) -> char {
    return index >= 1 && index <= digit_count ? digits[index - 1] : 0;
  };
  int64_t last_nonzero = digit_count;
  while (last_nonzero > 0 && digits[last_nonzero - 1] == '0') --last_nonzero;
  const bool negative = value < 0;

  std::string out(mask);
  int64_t after_point = static_cast<int64_t>(parsed.after_point);
  // Left of the boundary is the integer side; meeting the point moves the boundary to the end.
  auto integer_side = [&](int64_t k) { return k < length - after_point; };
  FillState state;

  // The point and the sign positions read the same in both passes.
  auto show_point_or_sign = [&](char position, char& shown) {
    if (position == '.') {
      shown = state.filled ? state.fill : decimal;
      after_point = 0;
    } else {
      shown = negative ? '-' : position == '+' ? '+' : ' ';
    }
  };

  // First pass, right to left, while digits remain to be placed.
  int64_t x = after_point + digit_count - decimals;
  int64_t k = length;
  for (; k > 0 && x > 0; --k) {
    char& shown = out[static_cast<size_t>(k - 1)];
    const char d = digit(x);
    switch (mask[static_cast<size_t>(k - 1)]) {
      case '9':
        shown = d ? d : '0';
        state = {};
        --x;
        break;
      case 'Z':
      case 'z':
        if (integer_side(k)) {
          shown = d ? d : ' ';
          state = {' ', d == 0};
        } else if (x <= last_nonzero || after_point == 0) {
          shown = d ? d : '0';
          state = {' ', d == 0};
        } else {
          // A trailing zero decimal.
          shown = ' ';
          state = {' ', true};
        }
        --x;
        break;
      case '*':
        shown = d ? d : '*';
        state = {'*', d == 0};
        --x;
        break;
      case ',':
        shown = thousands;
        break;
      case '.':
        show_point_or_sign('.', shown);
        break;
      case '-':
      case '+':
        // The sign positions after the point were counted among its digits.
        show_point_or_sign(mask[static_cast<size_t>(k - 1)], shown);
        if (after_point > 0) --x;
        break;
      default:
        break;
    }
  }

  if (x > 0 || (negative && !parsed.is_signed && k == 0)) {
    // Too wide for the mask: the plain number, cut on the right, or "!" when even its integer
    // part does not fit.
    const int64_t integer_digits = digit_count - decimals;
    if (length < integer_digits + (negative ? 1 : 0)) return std::string(mask.size(), '!');
    const size_t split = static_cast<size_t>(integer_digits > 0 ? integer_digits : 0);
    std::string plain = negative ? "-" : "";
    plain.append(digits, split);
    if (decimals >= 1) plain += decimal;
    plain.append(digits + split, static_cast<size_t>(digit_count) - split);
    if (plain.size() >= mask.size()) return plain.substr(0, mask.size());
    return std::string(mask.size() - plain.size(), ' ') + plain;
  }

  // Second pass over the positions left: fill, and a floating minus in an unsigned mask.
  bool minus_pending = negative && !parsed.is_signed;
  auto take_minus = [&](char& shown, int64_t position) {
    if (!minus_pending || !integer_side(position)) return false;
    shown = '-';
    minus_pending = false;
    return true;
  };
  for (; k > 0; --k) {
    char& shown = out[static_cast<size_t>(k - 1)];
    switch (mask[static_cast<size_t>(k - 1)]) {
      case '9':
        if (!take_minus(shown, k)) shown = '0';
        state = {};
        break;
      case 'Z':
      case 'z':
        if (take_minus(shown, k)) break;
        if (integer_side(k) || value == 0) {
          shown = ' ';
          state = {' ', true};
        } else {
          shown = '0';
          state = {' ', false};
        }
        break;
      case '*':
        if (take_minus(shown, k)) break;
        shown = integer_side(k) ? '*' : '0';
        state = {'*', false};
        break;
      case ',':
        if (take_minus(shown, k)) break;
        shown = state.fill ? state.fill : thousands;
        break;
      case '.':
      case '-':
      case '+':
        show_point_or_sign(mask[static_cast<size_t>(k - 1)], shown);
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace zul
