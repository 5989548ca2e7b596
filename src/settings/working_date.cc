/*
 * Reads Data in section "Sistema" of the terminal file and returns it through PackDigits.
 */
#include "settings/working_date.h"

#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "util/digits.h"

namespace zul {

std::string LoadWorkingDate(FileSystem& files, const std::string& terminal_file) {
  return PackDigits(
      ReadProfileString(files, terminal_file, TerminalFile::kSistema, TerminalFile::kData));
}

}  // namespace zul
