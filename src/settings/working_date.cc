#include "settings/working_date.h"

#include "settings/profile_reader.h"
#include "util/digits.h"

namespace zul {

std::string LoadWorkingDate(FileSystem& files, const std::string& terminal_file) {
  return PackDigits(ReadProfileString(files, terminal_file, "Sistema", "Data"));
}

}  // namespace zul
