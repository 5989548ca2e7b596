#include "platform/environment_posix.h"

#include <cstdlib>

namespace zul {

std::string PosixEnvironment::Get(const std::string& name) const {
  const char* value = std::getenv(name.c_str());
  return value ? std::string(value) : std::string();
}

}  // namespace zul
