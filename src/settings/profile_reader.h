#ifndef ZUL_SETTINGS_PROFILE_READER_H_
#define ZUL_SETTINGS_PROFILE_READER_H_

#include <string>

#include "platform/files.h"

namespace zul {

// The value of `key` in the first section named `section` of the profile file `file`, or the
// empty text when the file cannot be read, the section is missing or the key is not in it.
// Names match ignoring case and surrounding blanks; ";" starts a comment anywhere on a line;
// a value wrapped in double quotes loses them. Nothing is cached: every call reads the file.
std::string ReadProfileString(FileSystem& files, const std::string& file,
                              const std::string& section, const std::string& key);

}  // namespace zul

#endif  // ZUL_SETTINGS_PROFILE_READER_H_
