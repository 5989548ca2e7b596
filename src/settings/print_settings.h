#ifndef ZUL_SETTINGS_PRINT_SETTINGS_H_
#define ZUL_SETTINGS_PRINT_SETTINGS_H_

#include <cstdint>
#include <string>

#include "platform/files.h"

namespace zul {

// What happens around the printing: section "Entrada" of the print profile (PrintProfile) in
// the terminal folder.
struct PrintSettings {
  int16_t PerCorreu = 0;  // send by e-mail: start the sender at the end, SEND lines may mute
  int16_t PrtTambe = 0;   // print everything even when sending by e-mail
};

PrintSettings LoadPrintSettings(FileSystem& files, const std::string& terminal_dir);

}  // namespace zul

#endif  // ZUL_SETTINGS_PRINT_SETTINGS_H_
