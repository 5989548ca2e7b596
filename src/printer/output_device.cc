/*
 * Turns an output setting into a printer: its first character, upper-cased, becomes the device
 * code, the code's digit chooses the lpt name, and MapDevice looks that name up.
 */
#include "printer/output_device.h"

namespace zul {

char DeviceCode(std::string_view setting) {
  if (setting.empty()) return ' ';
  char code = setting.front();
  return code >= 'a' && code <= 'z' ? static_cast<char>(code - 'a' + 'A') : code;
}

int DeviceCodeValue(char device_code) {
  return device_code >= '0' && device_code <= '9' ? device_code - '0' : 0;
}

std::string DeviceName(char device_code) {
  int value = DeviceCodeValue(device_code);
  std::string name = "lpt";
  name.push_back(value != 0 ? device_code : '1');
  // Only lpt1 to lpt3 keep the colon; a code 'A' has value 0 and so names "lpt1:", while '7' names
  // "lpt7".
  if (value < 4) name.push_back(':');
  return name;
}

OutputDevice ChooseOutputDevice(std::string_view setting, FileSystem& files,
                                const std::string& terminal_dir, TargetKinds kinds) {
  OutputDevice device;
  device.code = DeviceCode(setting);
  device.name = DeviceName(device.code);
  device.target = MapDevice(files, terminal_dir, device.name, kinds);
  return device;
}

}  // namespace zul
