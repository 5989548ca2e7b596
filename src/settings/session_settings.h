#ifndef ZUL_SETTINGS_SESSION_SETTINGS_H_
#define ZUL_SETTINGS_SESSION_SETTINGS_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/files.h"
#include "settings/language.h"

namespace zul {

struct PaletteEntry {
  int16_t foreground = 0;
  int16_t background = 0;
};
using ColourPalette = std::array<PaletteEntry, 5>;

inline constexpr char kDefaultPalette[] = "15000700000700070007";

// Where the suite lives and how the user's terminal is set up; filled once at start.
struct SessionSettings {
  std::string ExeDir;
  std::string TerminalDir;  // ends with "/" unless empty
  std::string TempDir;      // ends with "/" unless empty
  ColourPalette Palette{};
  std::string SystemDate;                            // packed date, or empty
  std::string LanguageCode = "   ";                  // three characters, as the profiles give them
  zul::Language Language = zul::Language::kCatalan;  // what LanguageCode selects
};

// Appends "/" to a non-empty directory that does not end with one.
std::string WithSeparator(std::string directory);

// The first three characters of a profile value, blank-filled on the right.
std::string ToLanguageCode(std::string value);

// The language of a LanguageCode: "SPA" Spanish, "GLG" Galician, "OCI" Aranese, compared byte
// for byte; any other code is Catalan.
Language LanguageOfCode(std::string_view code);

// Reads a palette text of twenty digits, four per entry; missing characters read as 0.
ColourPalette ParsePalette(const std::string& text);

// The user profile: $ZULROOT followed directly by its name, no separator between.
std::string UserProfilePath(const Environment& env);

// Where each of the session's folders was found.
enum class FolderSource {
  kNone,            // nothing set: files are looked for in the current folder
  kZulTmp,          // the temporary folder from ZULTMP
  kTerminalFolder,  // the temporary folder is the terminal folder (ZULTMP unset)
  kSessionFile,     // the terminal folder from Dir in [Terminal] of the session file
  kZulTerm,         // the terminal folder from ZULTERM
  kTerm,            // the terminal folder from TERM, which names an existing folder
};

// The session's temporary and terminal folders, each ending with "/" unless empty, and where
// they came from. `session_file` is the session file (SessionFile) that was
// asked for Dir.
struct SessionFolders {
  std::string temp;
  FolderSource temp_source = FolderSource::kNone;
  std::string terminal;
  FolderSource terminal_source = FolderSource::kNone;
  std::string session_file;
};

SessionFolders FindSessionFolders(const Environment& env, FileSystem& files);

// Where each file of the session is, as named (not yet found ignoring case).
struct SessionFilePaths {
  std::string session_file;     // SessionFile
  std::string terminal_file;    // TerminalFile
  std::string user_profile;     // UserProfile
  std::string print_profile;    // PrintProfile
  std::string printer_profile;  // kPrinterProfileName
  std::string command_file;     // kCommandFileName
};
SessionFilePaths PathsOfSessionFiles(const Environment& env, const SessionSettings& settings);

// Loads the settings from the environment and the session's profile files. Never fails:
// everything missing takes its fallback.
SessionSettings LoadSessionSettings(const Environment& env, FileSystem& files);

}  // namespace zul

#endif  // ZUL_SETTINGS_SESSION_SETTINGS_H_
