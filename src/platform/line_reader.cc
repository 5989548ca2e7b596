#include "platform/line_reader.h"

#include <cstring>

namespace zul {
namespace {

// System calls are dear; a quarter megabyte per read keeps their number low.
constexpr size_t kChunk = 256 * 1024;
constexpr char kEndOfFile = 26;

// The first CR or LF in [begin, end), or end. Command lines are short, so a plain loop that
// passes every byte above CR at once beats searching twice.
const char* FindLineEnd(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (static_cast<unsigned char>(*p) <= '\r' && (*p == '\r' || *p == '\n')) return p;
  }
  return end;
}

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

bool LineReader::ReadLine(std::string_view* line) {
  if (AtEnd()) return false;
  // Fill keeps the unread data at the front, so the line stays in one piece as chunks arrive.
  size_t scanned = 0;
  for (;;) {
    const char* begin = buffer_.data() + pos_;
    const char* end = buffer_.data() + buffer_.size();
    const char* stop = FindLineEnd(begin + scanned, end);
    if (stop < end) {
      size_t length = static_cast<size_t>(stop - begin);
      pos_ += length + 1;
      // The LF of a CR LF may sit in the next chunk; peeking may move the buffer.
      if (*stop == '\r') {
        if (pos_ >= buffer_.size()) {
          size_t start = pos_ - length - 1;
          pos_ = start;  // keep the line in the buffer while reading on
          bool more = Fill();
          start = pos_;
          pos_ = start + length + 1;
          if (more && buffer_[pos_] == '\n') ++pos_;
          *line = std::string_view(buffer_.data() + start, length);
          return true;
        }
        if (buffer_[pos_] == '\n') ++pos_;
      }
      *line = std::string_view(begin, length);
      return true;
    }
    scanned = static_cast<size_t>(end - begin);
    if (!Fill()) {
      *line = std::string_view(buffer_.data() + pos_, scanned);
      pos_ = buffer_.size();
      return true;
    }
  }
}

bool LineReader::ReadLine(std::string* line) {
  std::string_view view;
  if (!ReadLine(&view)) {
    line->clear();
    return false;
  }
  line->assign(view);
  return true;
}

}  // namespace zul
