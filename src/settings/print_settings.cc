/*
 * Reads the two "Entrada" values of the print profile, scanning the file once per key;
 * `terminal_dir` is joined without a separator, as TerminalDir already ends with "/" or is empty.
 */
#include "settings/print_settings.h"

#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "util/text_number.h"

namespace zul {

PrintSettings LoadPrintSettings(FileSystem& files, const std::string& terminal_dir) {
  std::string file = terminal_dir + PrintProfile::kName;
  PrintSettings settings;
  settings.PerCorreu =
      TextToInt16(ReadProfileString(files, file, PrintProfile::kEntrada, PrintProfile::kPerCorreu));
  settings.PrtTambe =
      TextToInt16(ReadProfileString(files, file, PrintProfile::kEntrada, PrintProfile::kPrtTambe));
  return settings;
}

}  // namespace zul
