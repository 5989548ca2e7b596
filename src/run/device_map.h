#ifndef ZUL_RUN_DEVICE_MAP_H_
#define ZUL_RUN_DEVICE_MAP_H_

#include <string>

#include "platform/files.h"
#include "platform/printer_port.h"

namespace zul {

// Where the printer device `name` ("lpt1:", "lpt5") leads: the key of the name without its
// colon, ignoring case, in section "Dispositius" of "ZULPRINT.INI" in `terminal_dir`; with no
// such key, lptN is /dev/lp(N-1).
DeviceTarget MapDevice(FileSystem& files, const std::string& terminal_dir, const std::string& name);

}  // namespace zul

#endif  // ZUL_RUN_DEVICE_MAP_H_
