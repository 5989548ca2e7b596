#include "locale/number_mask.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "util/text_number.h"

namespace zul {
namespace {

constexpr std::string_view kDigitPositions = "9Zz*";
constexpr std::string_view kDigitAndSignPositions = "9Zz*-+";

// Every power of ten below the largest double, each the double nearest to it (exact up to 1e22).
constexpr double kPowersOfTen[] = {
    1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,
    1e13,  1e14,  1e15,  1e16,  1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,
    1e26,  1e27,  1e28,  1e29,  1e30,  1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,
    1e39,  1e40,  1e41,  1e42,  1e43,  1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,
    1e52,  1e53,  1e54,  1e55,  1e56,  1e57,  1e58,  1e59,  1e60,  1e61,  1e62,  1e63,  1e64,
    1e65,  1e66,  1e67,  1e68,  1e69,  1e70,  1e71,  1e72,  1e73,  1e74,  1e75,  1e76,  1e77,
    1e78,  1e79,  1e80,  1e81,  1e82,  1e83,  1e84,  1e85,  1e86,  1e87,  1e88,  1e89,  1e90,
    1e91,  1e92,  1e93,  1e94,  1e95,  1e96,  1e97,  1e98,  1e99,  1e100, 1e101, 1e102, 1e103,
    1e104, 1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111, 1e112, 1e113, 1e114, 1e115, 1e116,
    1e117, 1e118, 1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126, 1e127, 1e128, 1e129,
    1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139, 1e140, 1e141, 1e142,
    1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152, 1e153, 1e154, 1e155,
    1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167, 1e168,
    1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178, 1e179, 1e180, 1e181,
    1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189, 1e190, 1e191, 1e192, 1e193, 1e194,
    1e195, 1e196, 1e197, 1e198, 1e199, 1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207,
    1e208, 1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218, 1e219, 1e220,
    1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228, 1e229, 1e230, 1e231, 1e232, 1e233,
    1e234, 1e235, 1e236, 1e237, 1e238, 1e239, 1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246,
    1e247, 1e248, 1e249, 1e250, 1e251, 1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259,
    1e260, 1e261, 1e262, 1e263, 1e264, 1e265, 1e266, 1e267, 1e268, 1e269, 1e270, 1e271, 1e272,
    1e273, 1e274, 1e275, 1e276, 1e277, 1e278, 1e279, 1e280, 1e281, 1e282, 1e283, 1e284, 1e285,
    1e286, 1e287, 1e288, 1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295, 1e296, 1e297, 1e298,
    1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308};

// |value| * 10^decimals as a 64-bit float: one power for any mask, and a scaling in steps for
// absurdly many decimals, so that only a truly huge product becomes infinite.
double Scale(double magnitude, size_t decimals) {
  if (magnitude == 0) return 0;
  while (decimals >= std::size(kPowersOfTen)) {
    if (!std::isfinite(magnitude)) return magnitude;
    magnitude *= 1e308;
    decimals -= 308;
  }
  return magnitude * kPowersOfTen[decimals];
}

// The largest finite double has 309 digits.
constexpr size_t kMaxDigits = 320;

// The decimal digits of `n`, at least `width` of them (zeros in front), written to `digits`;
// returns how many.
size_t WholeDigits(uint64_t n, size_t width, char* digits) {
  char reversed[20];
  size_t length = 0;
  for (; n != 0 || length < width; n /= 10) reversed[length++] = static_cast<char>('0' + n % 10);
  for (size_t i = 0; i < length; ++i) digits[i] = reversed[length - 1 - i];
  return length;
}

// The digits of `scaled` rounded half to even, without leading zeros; none for zero.
size_t RoundedDigits(double scaled, char* digits) {
  double whole = std::trunc(scaled);
  const double fraction = scaled - whole;
  if (fraction > 0.5 || (fraction == 0.5 && RemainderOfWhole(whole, 2.0) == 1.0)) whole += 1.0;
  if (whole == 0) return 0;
  if (whole < 18446744073709551616.0) return WholeDigits(static_cast<uint64_t>(whole), 0, digits);
  // The calculator's longest masks reach past 64 bits, but not past 1e38: in two halves.
  if (whole < 1e38) {
    constexpr uint64_t kTenToThe19 = 10'000'000'000'000'000'000u;
    const auto n = static_cast<unsigned __int128>(whole);
    const size_t length = WholeDigits(static_cast<uint64_t>(n / kTenToThe19), 0, digits);
    return length + WholeDigits(static_cast<uint64_t>(n % kTenToThe19), 19, digits + length);
  }
  // Every digit of the float's exact value, as far out as 1.8e308; snprintf rather than
  // std::to_chars, which would need the maths library in every run.
  return static_cast<size_t>(std::snprintf(digits, kMaxDigits, "%.0f", whole));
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
