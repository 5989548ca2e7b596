#ifndef ZUL_SETTINGS_WORKING_DATE_H_
#define ZUL_SETTINGS_WORKING_DATE_H_

#include <string>

#include "platform/files.h"

namespace zul {

// The session's working date from `terminal_file` (TerminalFile), packed as it stands (not
// checked); empty when not configured. The platform clock is never asked.
std::string LoadWorkingDate(FileSystem& files, const std::string& terminal_file);

}  // namespace zul

#endif  // ZUL_SETTINGS_WORKING_DATE_H_
