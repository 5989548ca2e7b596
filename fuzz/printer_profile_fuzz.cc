// Printer.cfg parsing and checking on arbitrary bytes; the first byte chooses the device code.
// The check must decode exactly what a run sends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "printer/printer_profile.h"
#include "printer/profile_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  char device_code = static_cast<char>(data[0]);
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  zul::PrinterProfile profile = zul::ParsePrinterProfile(file, device_code);
  for (const std::string& sequence : profile) {
    if (sequence.size() > 99) __builtin_trap();
  }
  const zul::ProfileCheck check = zul::CheckPrinterProfile(file, device_code);
  if (!(check.profile == profile)) __builtin_trap();
  for (const std::string& sequence : check.profile) {
    if (zul::DescribeBytes(sequence).empty()) __builtin_trap();
  }
  return 0;
}
