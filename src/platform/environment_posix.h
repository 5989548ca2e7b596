#ifndef ZUL_PLATFORM_ENVIRONMENT_POSIX_H_
#define ZUL_PLATFORM_ENVIRONMENT_POSIX_H_

#include "platform/environment.h"

namespace zul {

class PosixEnvironment : public Environment {
 public:
  std::string Get(const std::string& name) const override;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_ENVIRONMENT_POSIX_H_
