#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>

namespace zul {
namespace {

// Small files (profiles) are read in a small piece; a long command file in large ones, since
// system calls are dear.
constexpr size_t kFirstChunk = 16 * 1024;
constexpr size_t kLargestChunk = 256 * 1024;
constexpr char kEndOfFile = 26;

}  // namespace

bool LineReader::Fill() {
  const bool more = FillBuffer();
  SetQuickEnd();
  return more;
}

bool LineReader::FillBuffer() {
  if (ended_) return false;
  std::string_view in_memory;
  if (total_read_ == 0 && source_.InMemory(&in_memory)) {
    // Nothing to copy: the lines are read where the source holds them.
    ended_ = true;
    size_ = std::min(in_memory.size(), in_memory.find(kEndOfFile));
    total_read_ = size_;
    data_ = in_memory.data();
    return size_ > 0;
  }
  // Keep the unread bytes (a line in progress) at the front.
  if (pos_ > 0) {
    std::memmove(storage_.get(), storage_.get() + pos_, size_ - pos_);
    size_ -= pos_;
    pos_ = 0;
  }
  size_t chunk = large_blocks_                 ? kLargeBlock
                 : total_read_ < kFirstChunk   ? kFirstChunk
                 : total_read_ < kLargestChunk ? total_read_
                                               : kLargestChunk;
  if (capacity_ - size_ < chunk) {
    size_t capacity = std::max(capacity_ * 2, size_ + chunk);
    // What a block leaves unread in front is a line shorter than kMaxLine (a longer one is cut)
    // and its CR: with room for that and a block, large blocks never grow the buffer again.
    if (large_blocks_) capacity = std::max(capacity, kLargeBlock + kMaxLine + 1);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0) std::memcpy(grown.get(), storage_.get(), size_);
    storage_ = std::move(grown);
    data_ = storage_.get();
    capacity_ = capacity;
  }
  size_t got = source_.Read(storage_.get() + size_, chunk);
  if (got == 0) {
    ended_ = true;
    return false;
  }
  total_read_ += got;
  // Ctrl-Z ends the data: cut there and read no further.
  const void* eof = std::memchr(storage_.get() + size_, kEndOfFile, got);
  size_ += got;
  if (eof != nullptr) {
    size_ = static_cast<size_t>(static_cast<const char*>(eof) - storage_.get());
    ended_ = true;
  }
  return true;
}

bool LineReader::AtEnd() {
  while (pos_ >= size_) {
    if (!Fill()) return true;
  }
  return false;
}

bool LineReader::SkipRestOfLine() {
  skipping_ = false;
  SetQuickEnd();
  for (;;) {
    if (AtEnd()) return false;
    const char* begin = Data() + pos_;
    const char* stop = FindLineEnd(begin, Data() + size_);
    pos_ += static_cast<size_t>(stop - begin);
    if (pos_ < size_) break;
  }
  const bool cr = Data()[pos_] == '\r';
  ++pos_;
  if (cr && !AtEnd() && Data()[pos_] == '\n') ++pos_;
  return true;
}

bool LineReader::ReadLineSlow(std::string_view* line) {
  if (!ReadUncut(line)) return false;
  // A line end may turn up just past the limit.
  if (line->size() > kMaxLine) {
    *line = line->substr(0, kMaxLine);
    ++cut_lines_;
  }
  return true;
}

bool LineReader::ReadUncut(std::string_view* line) {
  if (skipping_ && !SkipRestOfLine()) return false;
  if (AtEnd()) return false;
  // Fill keeps the unread data at the front, so the line stays in one piece as chunks arrive.
  size_t scanned = 0;
  for (;;) {
    const char* begin = Data() + pos_;
    const char* end = Data() + size_;
    const char* stop = FindLineEnd(begin + scanned, end);
    if (stop < end) {
      size_t length = static_cast<size_t>(stop - begin);
      bool cr = *stop == '\r';
      pos_ += length + 1;
      if (cr && pos_ >= size_) {
        // The LF of a CR LF may sit in the next chunk: read on with the line kept in front.
        pos_ -= length + 1;
        bool more = Fill();
        size_t start = pos_;
        pos_ = start + length + 1;
        if (more && pos_ < size_ && Data()[pos_] == '\n') ++pos_;
        *line = std::string_view(Data() + start, length);
        return true;
      }
      if (cr && Data()[pos_] == '\n') ++pos_;
      *line = std::string_view(begin, length);
      return true;
    }
    scanned = static_cast<size_t>(end - begin);
    if (scanned >= kMaxLine) {
      *line = std::string_view(begin, kMaxLine);
      // The view stays valid: nothing is read before the next call.
      pos_ += kMaxLine;
      skipping_ = true;
      ++cut_lines_;
      SetQuickEnd();
      return true;
    }
    if (!Fill()) {
      *line = std::string_view(Data() + pos_, scanned);
      pos_ = size_;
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
