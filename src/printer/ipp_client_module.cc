/*
 * Loads the libcups module on demand, looks up its exported entry by name, and hands the new
 * client over in a unique_ptr the caller owns.
 */
#include "printer/ipp_client_module.h"

#include "platform/program_module_posix.h"

namespace zul {

std::unique_ptr<IppClient> MakeIppClient(const IppAddress& address, Clock& clock,
                                         int timeout_seconds, std::string* error) {
  auto entry = reinterpret_cast<IppModuleEntry>(
      LoadProgramModule("zulprint-ipp.so", kIppModuleEntry, error));
  if (entry == nullptr) return nullptr;
  return std::unique_ptr<IppClient>(entry(address, clock, timeout_seconds));
}

}  // namespace zul
