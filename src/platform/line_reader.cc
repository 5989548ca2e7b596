#include "platform/line_reader.h"

#include <cstring>

namespace zul {
namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr char kEndOfFile = 26;

}  // namespace

bool LineReader::Fill() {
  if (ended_) return false;
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  size_t old_size = buffer_.size();
  buffer_.resize(old_size + kChunk);
  size_t got = source_.Read(buffer_.data() + old_size, kChunk);
  buffer_.resize(old_size + got);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  // Ctrl-Z ends the data: cut there and read no further.
  const void* eof = std::memchr(buffer_.data() + old_size, kEndOfFile, got);
  if (eof != nullptr) {
    buffer_.resize(static_cast<const char*>(eof) - buffer_.data());
    ended_ = true;
  }
  return true;
}

bool LineReader::AtEnd() {
  while (pos_ >= buffer_.size()) {
    if (!Fill()) return true;
  }
  return false;
}

bool LineReader::ReadLine(std::string* line) {
  line->clear();
  if (AtEnd()) return false;
  for (;;) {
    const char* start = buffer_.data() + pos_;
    size_t avail = buffer_.size() - pos_;
    size_t n = 0;
    while (n < avail && start[n] != '\r' && start[n] != '\n') ++n;
    line->append(start, n);
    pos_ += n;
    if (n < avail) {
      char end = buffer_[pos_++];
      // The LF of a CR LF may sit in the next chunk.
      if (end == '\r' && !AtEnd() && buffer_[pos_] == '\n') ++pos_;
      return true;
    }
    if (!Fill()) return true;
  }
}

}  // namespace zul
