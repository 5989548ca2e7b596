#ifndef ZUL_PRINTER_OUTPUT_DEVICE_H_
#define ZUL_PRINTER_OUTPUT_DEVICE_H_

#include <string>
#include <string_view>

#include "platform/files.h"
#include "printer/device_map.h"
#include "printer/printer_target.h"

namespace zul {

// The device code of an output setting: its first character upper-cased, a blank when empty.
char DeviceCode(std::string_view setting);

// The digit a device code shows, 0 for anything else.
int DeviceCodeValue(char device_code);

// The printer device name: "lpt1:" to "lpt3:", "lpt4" to "lpt9"; "lpt1:" for a code without a
// digit or with the digit 0.
std::string DeviceName(char device_code);

// The printer of a run: its device code, its name, and where the name leads.
struct OutputDevice {
  char code = ' ';
  std::string name;
  PrinterTarget target;
};

// The device an output setting chooses: the code of its first character, the name of the code,
// and the target of the name in the device section of `terminal_dir` (see MapDevice).
OutputDevice ChooseOutputDevice(std::string_view setting, FileSystem& files,
                                const std::string& terminal_dir, TargetKinds kinds);

}  // namespace zul

#endif  // ZUL_PRINTER_OUTPUT_DEVICE_H_
