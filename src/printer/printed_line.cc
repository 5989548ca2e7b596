#include "printer/printed_line.h"

#include <cstring>

namespace zul {

PrintedLine::PrintedLine() : data_(new char[kMaxLine + kSlack]) {}

void PrintedLine::AddMarkers(std::string_view markers) {
  size_t count = Room(markers.size());
  if (count == 0) return;
  std::memcpy(data_.get() + size_, markers.data(), count);
  // A list of markers is whole pairs of a byte 0 and a code: no search is needed.
  for (size_t i = 0; i < count; i += 2) NoteZero(size_ + i);
  size_ += count;
  shown_ = size_;
}

void PrintedLine::AppendRaw(std::string_view bytes) {
  size_t count = Room(bytes.size());
  if (count == 0) return;
  std::memcpy(data_.get() + size_, bytes.data(), count);
  size_t begin = size_;
  size_ += count;
  size_t last = count;
  while (last > 0 && bytes[last - 1] == ' ') --last;
  if (last > 0) shown_ = begin + last;
  NoteZeros(begin);
}

void PrintedLine::NoteZeros(size_t begin) {
  const char* data = data_.get();
  for (const char* zero = static_cast<const char*>(std::memchr(data + begin, 0, size_ - begin));
       zero != nullptr && !zeros_overflow_;
       zero = static_cast<const char*>(
           std::memchr(zero + 1, 0, static_cast<size_t>(data + size_ - zero - 1)))) {
    NoteZero(static_cast<size_t>(zero - data));
  }
}

void PrintedLine::NoteZero(size_t at) {
  if (zero_count_ == kMaxKept) {
    zeros_overflow_ = true;
    return;
  }
  zeros_[zero_count_++] = static_cast<uint32_t>(at);
}

void PrintedLine::Clear() {
  size_ = 0;
  shown_ = 0;
  zero_count_ = 0;
  zeros_overflow_ = false;
}

}  // namespace zul
