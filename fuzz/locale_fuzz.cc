// Arbitrary masks and values (non-finite, subnormal, huge), dates, styles, fields, languages and
// user profiles through the locale operations, and arbitrary paragraphs through FormatParagraph.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "fakes/memory_environment.h"
#include "fakes/memory_file_system.h"
#include "locale/calendar_arithmetic.h"
#include "locale/date_text.h"
#include "locale/number_mask.h"
#include "locale/upper_case.h"
#include "screen/paragraph.h"
#include "settings/format_characters.h"
#include "settings/session_settings.h"

namespace {

// Draws a double in one of six ways, chosen by one consumed integer: either infinity, a quiet NaN,
// a multiple of the smallest subnormal, any 64-bit pattern (so also negative zero and other NaNs),
// a 64-bit integer over 1000, or the provider's own floating-point value.
double Value(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return std::numeric_limits<double>::infinity() * (in.ConsumeBool() ? 1 : -1);
    case 1:
      return std::numeric_limits<double>::quiet_NaN();
    case 2:
      // Even the largest int32, near 2^31, times 2^-1074 is about 2^-1043, still below the
      // smallest normal 2^-1022, so this case gives only zero or subnormals.
      return std::numeric_limits<double>::denorm_min() * in.ConsumeIntegral<int32_t>();
    case 3: {
      const uint64_t bits = in.ConsumeIntegral<uint64_t>();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    case 4:
      return static_cast<double>(in.ConsumeIntegral<int64_t>()) / 1000;
    default:
      return in.ConsumeFloatingPoint<double>();
  }
}

// Looks for an ASCII capital or its lower-case form, 32 above it: 'M' (77) also finds 'm' (109).
bool Has(const std::string& text, char upper) {
  return text.find(upper) != std::string::npos ||
         text.find(static_cast<char>(upper + 32)) != std::string::npos;
}

// Whatever the value, NaN and infinities included, and whatever two separator bytes, the formatted
// number must have exactly one byte per mask byte.
void Numbers(FuzzedDataProvider& in) {
  const std::string mask = in.ConsumeRandomLengthString(400);
  const double value = Value(in);
  const char decimal = in.ConsumeIntegral<char>();
  const char thousands = in.ConsumeIntegral<char>();
  if (zul::FormatNumber(mask, value, decimal, thousands).size() != mask.size()) __builtin_trap();
}

void Dates(FuzzedDataProvider& in) {
  const std::string date = in.ConsumeRandomLengthString(8);
  const std::string other = in.ConsumeRandomLengthString(8);
  const int16_t style = in.ConsumeIntegral<int16_t>();
  const std::string fields = in.ConsumeRandomLengthString(8);
  const std::string language = in.ConsumeRandomLengthString(4);
  const char separator = in.ConsumeIntegral<char>();
  const std::string order = in.ConsumeRandomLengthString(4);
  const std::string unit = in.ConsumeRandomLengthString(2);

  const std::string text =
      zul::FormatDate(date, style, fields, zul::LanguageOfCode(language), separator, order);
  if (style <= -1 && text.size() != 10) __builtin_trap();
  if (style == 0 || style == 1) {
    // Expected width: one separator per fields byte after the first, plus style + 2 for the month,
    // 4 for the year and 2 for the day, each letter counted once. Fields "DMA" with style 0 give 2
    // + 2 + 4 + 2 = 10; empty fields give -1, clamped to 0.
    int64_t width = static_cast<int64_t>(fields.size()) - 1;
    if (Has(fields, 'M')) width += style + 2;
    if (Has(fields, 'A')) width += 4;
    if (Has(fields, 'D')) width += 2;
    if (static_cast<int64_t>(text.size()) != std::max<int64_t>(width, 0)) __builtin_trap();
  }
  if (zul::UpperCaseOem(text).size() != text.size()) __builtin_trap();
  const int16_t weekday = zul::DayOfWeek(date);
  if (weekday < 1 || weekday > 7) __builtin_trap();
  // The difference must not depend on argument order: swapping the two dates gives the same
  // result.
  if (zul::DateDiff(date, other, unit) != zul::DateDiff(other, date, unit)) __builtin_trap();
}

// Reads the date and number characters from an arbitrary Varo.ini in the folder ZULROOT names,
// then uses them as FormatDate's separator and order and as FormatNumber's decimal and thousands
// bytes; the number must still keep the mask's length.
void UserProfile(FuzzedDataProvider& in) {
  zul::MemoryEnvironment env({{"ZULROOT", "/u/"}});
  zul::MemoryFileSystem files;
  files.AddFile("/u/Varo.ini", in.ConsumeRandomLengthString(200));
  zul::FormatCharacters characters;
  const std::string fields = in.ConsumeRandomLengthString(4);
  zul::LoadDateCharacters(characters, env, files);
  zul::FormatDate("\x94\x98\x84\x85", 0, fields, zul::Language::kCatalan, *characters.DatCaracter,
                  *characters.DatOrdre);
  const std::string mask = in.ConsumeRandomLengthString(40);
  zul::LoadNumberCharacters(characters, env, files);
  if (zul::FormatNumber(mask, -1234.5, *characters.DecCaracter, *characters.MilCaracter).size() !=
      mask.size()) {
    __builtin_trap();
  }
}

// Formatting only moves blanks (and adds "-" fill for "N"): every other byte stays, in order.
std::string Ink(const std::string& text, bool dashes) {
  std::string ink;
  for (char c : text) {
    // With dashes, a '-' already in the paragraph is dropped too, so it is not told apart from
    // fill.
    if (c != ' ' && !(dashes && c == '-')) ink += c;
  }
  return ink;
}

void Paragraphs(FuzzedDataProvider& in) {
  const int indent = in.ConsumeIntegralInRange<int>(-300, 300);
  const int width = in.ConsumeIntegralInRange<int>(-300, 300);
  const std::string alignment = in.ConsumeRandomLengthString(2);
  const bool without_controls = in.ConsumeBool();
  std::string paragraph = in.ConsumeRandomLengthString(2000);
  if (without_controls) {
    std::replace_if(
        paragraph.begin(), paragraph.end(),
        [](char c) { return static_cast<unsigned char>(c) < 32; }, 'x');
  }
  std::string text = paragraph;
  zul::FormatParagraph(text, indent, width, alignment);
  const bool dashes = alignment == "N" || alignment == "n";
  if (Ink(text, dashes) != Ink(paragraph, dashes)) __builtin_trap();
  // Filled lines have exactly the width when no control character widens them.
  const bool fills =
      alignment.size() == 1 && std::string("EeLlIiNnDdRrCc").find(alignment) != std::string::npos;
  // Filled text must be whole lines of exactly width bytes: width 40 with three lines must give
  // 120.
  if (without_controls && fills && width > std::abs(indent) &&
      text.size() % static_cast<size_t>(width) != 0) {
    __builtin_trap();
  }
}

}  // namespace

// All four checks share one provider in this order, so each later one gets only the bytes the
// earlier ones left, and the provider's defaults once they run out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  Numbers(in);
  Dates(in);
  UserProfile(in);
  Paragraphs(in);
  return 0;
}
