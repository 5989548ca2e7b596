// Compiled terminfo entries on arbitrary bytes, and terminal type names from the environment.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/terminfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)zul::TerminfoHasCursorAddress(bytes);
  const std::string_view term = bytes.substr(0, 64);
  for (const std::string& path : zul::TerminfoCandidates(term, "/ti", "/h", "/a::/b")) {
    // Every candidate stays a file of one folder level under a known folder.
    if (path.find("/../") != std::string::npos) __builtin_trap();
  }
  return 0;
}
