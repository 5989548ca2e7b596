#ifndef ZUL_PLATFORM_ENVIRONMENT_H_
#define ZUL_PLATFORM_ENVIRONMENT_H_

#include <map>
#include <string>

namespace zul {

// Read-only access to environment variables; an unset variable reads as the empty text.
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::string Get(const std::string& name) const = 0;
};

class MemoryEnvironment : public Environment {
 public:
  MemoryEnvironment() = default;
  explicit MemoryEnvironment(std::map<std::string, std::string> values)
      : values_(std::move(values)) {}
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }
  std::string Get(const std::string& name) const override {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_ENVIRONMENT_H_
