#ifndef ZUL_PLATFORM_ENVIRONMENT_H_
#define ZUL_PLATFORM_ENVIRONMENT_H_

#include <string>

namespace zul {

// Read-only access to environment variables; an unset variable reads as the empty text.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::string Get(const std::string& name) const = 0;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_ENVIRONMENT_H_
