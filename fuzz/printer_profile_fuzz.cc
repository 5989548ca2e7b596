// Printer.cfg parsing on arbitrary bytes; the first byte chooses the device code.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "printer/printer_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  char device_code = static_cast<char>(data[0]);
  std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  zul::PrinterProfile profile = zul::ParsePrinterProfile(file, device_code);
  for (const std::string& sequence : profile) {
    if (sequence.size() > 99) __builtin_trap();
  }
  return 0;
}
