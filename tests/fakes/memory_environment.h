#ifndef ZUL_TESTS_FAKES_MEMORY_ENVIRONMENT_H_
#define ZUL_TESTS_FAKES_MEMORY_ENVIRONMENT_H_

#include <map>
#include <string>
#include <utility>

#include "platform/environment.h"

namespace zul {

// Environment variables from a map; unset ones read as the empty text.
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

#endif  // ZUL_TESTS_FAKES_MEMORY_ENVIRONMENT_H_
