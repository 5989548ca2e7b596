#ifndef ZUL_LOCALE_SYSTEM_TEXTS_H_
#define ZUL_LOCALE_SYSTEM_TEXTS_H_

#include <array>
#include <string_view>

#include "settings/language.h"

namespace zul {

// The system's own texts in one language, as code page 850 bytes, each under its own name.
struct SystemTexts {
  // Dates in words: the month names, January first, and the particles of the long style.
  std::array<std::string_view, 12> months;
  std::string_view before_consonant;  // before a month name that starts with a consonant
  std::string_view before_vowel;      // before a month name that starts with a vowel
  std::string_view before_other;      // before the day or the year

  // The calendar's weekday heading, Monday first: 20 characters.
  std::string_view weekdays;

  // Printer faults: the printer does not answer, is off line, has no paper; any other fault
  // reads `other_fault_start`, the fault number, `other_fault_end`.
  std::string_view no_answer;
  std::string_view off_line;
  std::string_view no_paper;
  std::string_view other_fault_start;
  std::string_view other_fault_end;

  // The status window, once a network printer has acknowledged the whole listing and is waited
  // for to print it: at most 11 characters.
  std::string_view whole_listing;
};

// The texts in `language`.
const SystemTexts& TextsIn(Language language);

}  // namespace zul

#endif  // ZUL_LOCALE_SYSTEM_TEXTS_H_
