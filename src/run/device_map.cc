#include "run/device_map.h"

namespace zul {

// Placeholder until the device table lands.
DeviceTarget MapDevice(FileSystem&, const std::string&, const std::string& name) {
  DeviceTarget target;
  target.path = "/dev/lp0";
  (void)name;
  return target;
}

}  // namespace zul
