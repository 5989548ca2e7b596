// Printer addresses of the device section ("cups:QUEUE@HOST:PORT", "ipp://HOST:PORT/PATH") on
// arbitrary bytes: an address read is written back as it reads again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "printer/ipp_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zul::ParsedIppAddress parsed = zul::ParseIppAddress(text);
  if (parsed.problem != zul::IppAddressProblem::kNone) return 0;
  const zul::IppAddress& address = parsed.address;
  if (address.port < 0 || address.port > 65535) __builtin_trap();
  if (address.direct() == address.resource.empty()) __builtin_trap();
  const zul::ParsedIppAddress again = zul::ParseIppAddress(zul::DescribeIppAddress(address));
  if (again.problem != zul::IppAddressProblem::kNone || again.address.host != address.host ||
      again.address.port != address.port || again.address.queue != address.queue ||
      again.address.resource != address.resource || again.address.encrypted != address.encrypted) {
    __builtin_trap();
  }
  return 0;
}
