/*
 * Works out where the session's files are and what they configure. FindSessionFolders picks the
 * terminal and temporary folders from the environment and the session file. LoadSessionSettings
 * then reads the palette, working date and language from the terminal file in the temporary
 * folder, asking the user profile for the language when the terminal file leaves it blank. The
 * small helpers normalise folder names, language codes and palette text so that missing values
 * still give usable results.
 */
#include "settings/session_settings.h"

#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "settings/working_date.h"
#include "util/text_number.h"

namespace zul {

std::string WithSeparator(std::string directory) {
  // An empty name stays empty, so a file name joined to it is looked for in the current folder;
  // "tmp" becomes "tmp/".
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

std::string ToLanguageCode(std::string value) {
  // "es" becomes "es " and "SPANISH" becomes "SPA", so a code always has exactly three characters.
  value.resize(3, ' ');
  return value;
}

Language LanguageOfCode(std::string_view code) {
  if (code == "SPA") return Language::kSpanish;
  if (code == "GLG") return Language::kGalician;
  if (code == "OCI") return Language::kAranese;
  return Language::kCatalan;
}

ColourPalette ParsePalette(const std::string& text) {
  ColourPalette palette;
  auto colour = [&](size_t position) {
    // Entry i takes characters 4i and 4i+1 as its foreground and 4i+2 and 4i+3 as its background.
    // A position past the end gives the empty text, and the last position gives a single
    // character.
    std::string two = position < text.size() ? text.substr(position, 2) : std::string();
    return TextToInt16Wrapped(two);
  };
  for (size_t i = 0; i < palette.size(); ++i) {
    palette[i].foreground = colour(4 * i);
    palette[i].background = colour(4 * i + 2);
  }
  return palette;
}

std::string UserProfilePath(const Environment& env) {
  return env.Get("ZULROOT") + UserProfile::kName;
}

SessionFilePaths PathsOfSessionFiles(const Environment& env, const SessionSettings& settings) {
  return {
      .session_file = WithSeparator(env.Get("ZULTMP")) + SessionFile::kName,
      .terminal_file = settings.TempDir + TerminalFile::kName,
      .user_profile = UserProfilePath(env),
      .print_profile = settings.TerminalDir + PrintProfile::kName,
      .printer_profile = settings.TerminalDir + kPrinterProfileName,
      .command_file = settings.TempDir + kCommandFileName,
  };
}

SessionFolders FindSessionFolders(const Environment& env, FileSystem& files) {
  SessionFolders folders;
  // The session file sits in the folder named by ZULTMP; when ZULTMP is unset its path is just the
  // bare name.
  std::string temp = WithSeparator(env.Get("ZULTMP"));
  folders.session_file = temp + SessionFile::kName;

  // TERM names the terminal type on Linux; it is a folder only on systems set up that way.
  std::string terminal =
      ReadProfileString(files, folders.session_file, SessionFile::kTerminal, SessionFile::kDir);
  folders.terminal_source = FolderSource::kSessionFile;
  // Each later source is tried only while the terminal folder is still empty: first Dir from the
  // session file, then ZULTERM, then TERM when it names an existing folder; otherwise the source
  // stays kNone.
  if (terminal.empty()) {
    terminal = env.Get("ZULTERM");
    folders.terminal_source = FolderSource::kZulTerm;
  }
  if (terminal.empty()) {
    std::string term = env.Get("TERM");
    folders.terminal_source = FolderSource::kNone;
    if (files.IsDirectory(term)) {
      terminal = term;
      folders.terminal_source = FolderSource::kTerm;
    }
  }
  folders.terminal = WithSeparator(terminal);
  folders.temp = temp.empty() ? folders.terminal : temp;
  folders.temp_source = !temp.empty()       ? FolderSource::kZulTmp
                        : !terminal.empty() ? FolderSource::kTerminalFolder
                                            : FolderSource::kNone;
  return folders;
}

SessionSettings LoadSessionSettings(const Environment& env, FileSystem& files) {
  SessionSettings settings;
  settings.ExeDir = env.Get("ZULEXE");
  SessionFolders folders = FindSessionFolders(env, files);
  settings.TerminalDir = folders.terminal;
  settings.TempDir = folders.temp;

  std::string terminal_file = settings.TempDir + TerminalFile::kName;
  // Seleccio picks the palette key, so 2 reads "Col2"; a missing or empty palette text falls back
  // to kDefaultPalette.
  int16_t selection = TextToInt16Wrapped(
      ReadProfileString(files, terminal_file, TerminalFile::kPantalla, TerminalFile::kSeleccio));
  std::string palette = ReadProfileString(files, terminal_file, TerminalFile::kPantalla,
                                          TerminalFile::kCol + std::to_string(selection));
  settings.Palette = ParsePalette(palette.empty() ? kDefaultPalette : palette);

  settings.SystemDate = LoadWorkingDate(files, terminal_file);

  // A blank code in the terminal file leaves the choice to the user profile.
  std::string language = ToLanguageCode(
      ReadProfileString(files, terminal_file, TerminalFile::kSistema, TerminalFile::kIdioma));
  // When both profiles leave the code blank it stays "   ", which LanguageOfCode turns into
  // Catalan.
  if (language == "   ") {
    language = ToLanguageCode(
        ReadProfileString(files, UserProfilePath(env), UserProfile::kUsuari, UserProfile::kIdioma));
  }
  settings.LanguageCode = language;
  settings.Language = LanguageOfCode(language);
  return settings;
}

}  // namespace zul
