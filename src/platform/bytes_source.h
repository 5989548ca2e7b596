#ifndef ZUL_PLATFORM_BYTES_SOURCE_H_
#define ZUL_PLATFORM_BYTES_SOURCE_H_

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/files.h"

namespace zul {

// Bytes already in memory as a source; the caller keeps them alive as long as the source.
class BytesSource : public ByteSource {
 public:
  explicit BytesSource(std::string_view bytes) : all_(bytes), bytes_(bytes) {}
  size_t Read(char* buffer, size_t size) override {
    size = std::min(size, bytes_.size());
    if (size > 0) std::memcpy(buffer, bytes_.data(), size);
    bytes_.remove_prefix(size);
    return size;
  }
  bool InMemory(std::string_view* rest) override {
    *rest = bytes_;
    return true;
  }
  bool Rewind() override {
    bytes_ = all_;
    return true;
  }

 private:
  std::string_view all_;
  std::string_view bytes_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_BYTES_SOURCE_H_
