// Arbitrary bytes as the print profile: where each printer name leads, its wait and its paper.
// Every value, however malformed, gives a target with a kind, a positive wait and an address
// the logs can show; nothing is opened.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fakes/memory_file_system.h"
#include "printer/device_map.h"
#include "run/printer_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zul::MemoryFileSystem files;
  files.AddFile("/t/ZULPRINT.INI", std::string(reinterpret_cast<const char*>(data), size));
  for (const char* name : {"lpt1:", "lpt2", "LPT3:", "lpt9"}) {
    const zul::PrinterTarget target = zul::MapDevice(files, "/t/", name, zul::PrinterTargetKinds());
    if (target.kind == nullptr || target.timeout_seconds <= 0) std::abort();
    (void)zul::DescribeTarget(target);
  }
  return 0;
}
