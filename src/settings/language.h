#ifndef ZUL_SETTINGS_LANGUAGE_H_
#define ZUL_SETTINGS_LANGUAGE_H_

namespace zul {

// The language the system speaks to the user in, chosen once from the session's LanguageCode
// (LanguageOfCode).
enum class Language { kCatalan, kSpanish, kGalician, kAranese };

}  // namespace zul

#endif  // ZUL_SETTINGS_LANGUAGE_H_
