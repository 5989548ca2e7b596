#include "settings/print_settings.h"

#include "settings/profile_reader.h"
#include "util/text_number.h"

namespace zul {

PrintSettings LoadPrintSettings(FileSystem& files, const std::string& terminal_dir) {
  std::string file = terminal_dir + "ZULPRINT.INI";
  PrintSettings settings;
  settings.PerCorreu = TextToInt16(ReadProfileString(files, file, "Entrada", "PerCorreu"));
  settings.PrtTambe = TextToInt16(ReadProfileString(files, file, "Entrada", "PrtTambe"));
  return settings;
}

}  // namespace zul
