#ifndef ZUL_SETTINGS_FORMAT_CHARACTERS_H_
#define ZUL_SETTINGS_FORMAT_CHARACTERS_H_

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/files.h"

namespace zul {

// The user's date and number characters, from the user profile (UserProfile). Each field
// is read the first time an operation needs it and kept for the rest of the run; an unset field
// has not been read yet.
struct FormatCharacters {
  std::optional<char> DatCaracter;      // date separator, default "/"
  std::optional<std::string> DatOrdre;  // three letters of D, M, A; default "DMA"
  std::optional<char> DecCaracter;      // decimal character, default "'"
  std::optional<char> MilCaracter;      // thousands character, default "."
};

// Read the date fields, or the number fields, that are still unread. A value counts by its
// first character (the order by its first three, blank-filled); a blank or empty value, or a
// missing profile, gives the default.
void LoadDateCharacters(FormatCharacters& characters, const Environment& env, FileSystem& files);
void LoadNumberCharacters(FormatCharacters& characters, const Environment& env, FileSystem& files);

}  // namespace zul

#endif  // ZUL_SETTINGS_FORMAT_CHARACTERS_H_
