/*
 * Fills the unset fields of FormatCharacters from section "Usuari" of the user profile; fields
 * already set are skipped, so a field that has been set is not read from the file again. ReadField
 * fixes each value to a width and swaps an all-blank result for the default.
 */
#include "settings/format_characters.h"

#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "settings/session_settings.h"

namespace zul {
namespace {

// The profile value cut or blank-filled to `width`; `fallback` when that is all blanks.
std::string ReadField(const Environment& env, FileSystem& files, const std::string& key,
                      size_t width, std::string_view fallback) {
  std::string value = ReadProfileString(files, UserProfilePath(env), UserProfile::kUsuari, key);
  // This both cuts and blank-fills: for the order, "DM" becomes "DM " and "DMAX" becomes "DMA"; an
  // empty value becomes all blanks and so takes the fallback.
  value.resize(width, ' ');
  if (value.find_first_not_of(' ') == std::string::npos) return std::string(fallback);
  return value;
}

void LoadCharacter(std::optional<char>& field, const Environment& env, FileSystem& files,
                   const std::string& key, char fallback) {
  // The fallback goes in as a one-character view, so index 0 always exists: "," gives ',' and a
  // blank value gives the default.
  if (!field) field = ReadField(env, files, key, 1, std::string_view(&fallback, 1))[0];
}

}  // namespace

void LoadDateCharacters(FormatCharacters& characters, const Environment& env, FileSystem& files) {
  LoadCharacter(characters.DatCaracter, env, files, UserProfile::kDatCaracter, '/');
  if (!characters.DatOrdre)
    characters.DatOrdre = ReadField(env, files, UserProfile::kDatOrdre, 3, "DMA");
}

void LoadNumberCharacters(FormatCharacters& characters, const Environment& env, FileSystem& files) {
  LoadCharacter(characters.DecCaracter, env, files, UserProfile::kDecCaracter, '\'');
  LoadCharacter(characters.MilCaracter, env, files, UserProfile::kMilCaracter, '.');
}

}  // namespace zul
