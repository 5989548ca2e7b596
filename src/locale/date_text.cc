/*
 * Turns packed dates into text in a language's words: FormatDate reads the date with
 * DecodePackedDate, walks `order` to append each field that `fields` asks for with separators or
 * particles, and for styles below 2 blank-fills or cuts the result to a width computed from
 * `fields`.
 */
#include "locale/date_text.h"

#include <algorithm>

#include "locale/calendar_arithmetic.h"
#include "locale/system_texts.h"

namespace zul {
namespace {

bool StartsWithVowel(std::string_view name) {
  if (name.empty()) return false;
  return std::string_view("AEIOUaeiou").find(name[0]) != std::string_view::npos;
}

void AppendNumber(std::string& out, int value) {
  // No leading zero: 7 gives "7" and 12 gives "12".
  if (value >= 10) out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

void AppendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

bool Contains(std::string_view text, char upper) {
  return std::any_of(text.begin(), text.end(),
                     [upper](char c) { return c == upper || c == upper + ('a' - 'A'); });
}

}  // namespace

std::string_view MonthName(int month, Language language) {
  if (month < 1 || month > 12) return {};
  return TextsIn(language).months[static_cast<size_t>(month - 1)];
}

std::string FormatDate(std::string_view date, int16_t style, std::string_view fields,
                       Language language, char separator, std::string_view order) {
  const DateParts parts = DecodePackedDate(date);
  // A single byte holds the year's last two digits: zeros go in front of them.
  const int year = date.size() == 1 ? parts.year / 100 : parts.year;
  const int month = parts.month;
  const int day = parts.day;

  std::string out;
  if (style <= -1) {
    AppendTwoDigits(out, year / 100);
    AppendTwoDigits(out, year % 100);
    out += '-';
    AppendTwoDigits(out, month);
    out += '-';
    AppendTwoDigits(out, day);
    return out;
  }

  const SystemTexts& texts = TextsIn(language);
  const std::string_view name = MonthName(month, language);
  // With month and day both zero nothing is appended, yet styles 0 and 1 still come out as blanks
  // of the full width.
  if (month != 0 || day != 0) {
    for (char letter : order) {
      if (letter != 'D' && letter != 'M' && letter != 'A') continue;
      if (!Contains(fields, letter)) continue;
      // Separators and particles go only between fields, never before the first.
      if (!out.empty()) {
        if (style < 2) {
          out += separator;
        } else if (letter == 'M') {
          out += StartsWithVowel(name) ? texts.before_vowel : texts.before_consonant;
        } else {
          out += texts.before_other;
        }
      }
      if (letter == 'D') {
        AppendNumber(out, day);
      } else if (letter == 'A') {
        AppendTwoDigits(out, year / 100);
        AppendTwoDigits(out, year % 100);
      } else if (style >= 2) {
        out += name;
      } else if (style == 1) {
        // The first three characters of the name's ten-character slot.
        const size_t start = out.size();
        out += name.substr(0, 3);
        // Pads with blanks when the name is shorter than three characters.
        out.resize(start + 3, ' ');
      } else {
        AppendNumber(out, month);
      }
    }
  }
  if (style >= 2) return out;

  // Room for each field asked for and a separator between the letters of `fields`.
  int64_t width = static_cast<int64_t>(fields.size()) - 1;
  // Example: fields "dma", order "DMA", separator '.', style 0 and 5 March 2024 give "5.3.2024";
  // the width is 2 + 2 + 4 + 2 = 10, so two blanks follow.
  if (Contains(fields, 'M')) width += style + 2;
  if (Contains(fields, 'A')) width += 4;
  if (Contains(fields, 'D')) width += 2;
  out.resize(static_cast<size_t>(std::max<int64_t>(width, 0)), ' ');
  return out;
}

}  // namespace zul
