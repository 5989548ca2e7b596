#ifndef ZUL_PRINTER_OUTPUT_DEVICE_H_
#define ZUL_PRINTER_OUTPUT_DEVICE_H_

#include <string>
#include <string_view>

namespace zul {

// The device code of an output setting: its first character upper-cased, a blank when empty.
char DeviceCode(std::string_view setting);

// The digit a device code shows, 0 for anything else.
int DeviceCodeValue(char device_code);

// The printer device name: "lpt1:" to "lpt3:", "lpt4" to "lpt9"; "lpt1:" for a code without a
// digit or with the digit 0.
std::string DeviceName(char device_code);

}  // namespace zul

#endif  // ZUL_PRINTER_OUTPUT_DEVICE_H_
