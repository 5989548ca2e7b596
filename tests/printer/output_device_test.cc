/*
 * Checks that a printer setting maps to a device code, a device name and a printer key. DeviceCode
 * takes the setting's first byte, upper-cased, or a blank when the setting is empty; DeviceName
 * and PrinterKey work from that code alone.
 */
#include "printer/output_device.h"

#include <gtest/gtest.h>

#include <string>

#include "printer/printer_profile.h"

namespace zul {
namespace {

TEST(OutputDevice, NamesTheDeviceFromTheSetting) {
  struct Case {
    std::string setting;
    char code;
    std::string name;
    int key;
  };
  // Only 1 to 3 get a name with a colon and 4 to 9 get one without; any other code names lpt1:.
  // The key is the digit, 1 for I, and 0 for anything else.
  const Case kCases[] = {
      {"", ' ', "lpt1:", 0},  {"1", '1', "lpt1:", 1},       {"2", '2', "lpt2:", 2},
      {"3", '3', "lpt3:", 3}, {"4", '4', "lpt4", 4},        {"5", '5', "lpt5", 5},
      {"9", '9', "lpt9", 9},  {"0", '0', "lpt1:", 0},       {"I", 'I', "lpt1:", 1},
      {"i", 'I', "lpt1:", 1}, {"12", '1', "lpt1:", 1},      {" 5", ' ', "lpt1:", 0},
      {"a", 'A', "lpt1:", 0}, {"\x8d", '\x8d', "lpt1:", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.setting);
    char code = DeviceCode(c.setting);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(DeviceName(code), c.name);
    EXPECT_EQ(PrinterKey(code), c.key);
  }
}

}  // namespace
}  // namespace zul
