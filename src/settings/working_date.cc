#include "settings/working_date.h"

#include "util/digits.h"
#include "settings/profile_reader.h"

namespace zul {

std::string LoadWorkingDate(FileSystem& files, const std::string& terminal_file) {
  return PackDigits(ReadProfileString(files, terminal_file, "Sistema", "Data"));
}

}  // namespace zul
