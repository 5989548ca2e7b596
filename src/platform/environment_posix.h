#ifndef ZUL_PLATFORM_ENVIRONMENT_POSIX_H_
#define ZUL_PLATFORM_ENVIRONMENT_POSIX_H_

#include <string>

#include "platform/environment.h"

namespace zul {

// The process's current folder, without a separator at the end; empty when it cannot be told.
std::string CurrentFolder();

class PosixEnvironment : public Environment {
 public:
  std::string Get(const std::string& name) const override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_ENVIRONMENT_POSIX_H_
