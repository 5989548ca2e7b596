#ifndef ZUL_SETTINGS_SESSION_FILES_H_
#define ZUL_SETTINGS_SESSION_FILES_H_

namespace zul {

// The files the suite's programs share in a session, and the sections and keys this program
// reads from their profiles. Each name is spelled here and nowhere else; files are found
// ignoring letter case (FileSystem::Resolve), as are sections and keys (ReadProfileString).

// In the folder $ZULTMP names: where the terminal's folder is.
struct SessionFile {
  static constexpr char kName[] = "Sessio.ini";
  static constexpr char kTerminal[] = "Terminal";
  static constexpr char kDir[] = "Dir";
};

// The terminal file, in TempDir: the screen's palette, the working date, the language and the
// printer the run prints on.
struct TerminalFile {
  static constexpr char kName[] = "VaroTerm.ini";
  static constexpr char kPantalla[] = "Pantalla";
  static constexpr char kSeleccio[] = "Seleccio";
  static constexpr char kCol[] = "Col";  // followed by the number "Seleccio" holds
  static constexpr char kSistema[] = "Sistema";
  static constexpr char kData[] = "Data";
  static constexpr char kIdioma[] = "Idioma";
  static constexpr char kSortida[] = "Sortida";
};

// The user profile, right after $ZULROOT: the language when the terminal's is blank, and the
// user's date and number characters.
struct UserProfile {
  static constexpr char kName[] = "Varo.ini";
  static constexpr char kUsuari[] = "Usuari";
  static constexpr const char* kIdioma = TerminalFile::kIdioma;
  static constexpr char kDatCaracter[] = "DatCaracter";
  static constexpr char kDatOrdre[] = "DatOrdre";
  static constexpr char kDecCaracter[] = "DecCaracter";
  static constexpr char kMilCaracter[] = "MilCaracter";
};

// The print profile, in TerminalDir: what happens around the printing, and where printer names
// lead.
struct PrintProfile {
  static constexpr char kName[] = "ZULPRINT.INI";
  static constexpr char kEntrada[] = "Entrada";
  static constexpr char kPerCorreu[] = "PerCorreu";
  static constexpr char kPrtTambe[] = "PrtTambe";
  static constexpr char kDispositius[] = "Dispositius";
  static constexpr char kPaper[] = "Paper";
  static constexpr char kEspera[] = "Espera";
  // The history of listings: how many are kept, and how many megabytes they may fill.
  static constexpr char kHistoria[] = "Historia";
  static constexpr char kLlistats[] = "Llistats";
  static constexpr char kMegues[] = "Megues";
};

// The printers' control sequences, in TerminalDir.
inline constexpr char kPrinterProfileName[] = "Printer.cfg";
// The print command file another program leaves in TempDir.
inline constexpr char kCommandFileName[] = "zulprint.tmp";
// The window stack's saved screen regions, in TempDir.
inline constexpr char kWindowFileName[] = "WinPush.tmp";
// The calculator's paper tape, in TerminalDir.
inline constexpr char kTapeFileName[] = "ZULCALC.TMP";
// The suite's e-mail sender, in ExeDir.
inline constexpr char kMailSenderName[] = "ZULEML";

}  // namespace zul

#endif  // ZUL_SETTINGS_SESSION_FILES_H_
