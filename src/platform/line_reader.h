#ifndef ZUL_PLATFORM_LINE_READER_H_
#define ZUL_PLATFORM_LINE_READER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace zul {

// Splits a byte stream into lines. A CR, a CR LF and a lone LF each end a line; a byte 26
// (Ctrl-Z) ends the data, and nothing after it is read. A last line without a line end is still a
// line; an empty stream has no lines. A line longer than kMaxLine bytes is cut there, and the
// rest of it up to its line end is skipped, so that memory stays bounded whatever the input.
class LineReader {
 public:
  static constexpr size_t kMaxLine = 64 * 1024;
  // Large files (the command file) are read in blocks of kLargeBlock from the start; small ones
  // (profiles) in a small first piece, pieces growing with what was read.
  static constexpr size_t kLargeBlock = 256 * 1024;
  enum class Reads { kGrowing, kLargeBlocks };
  explicit LineReader(ByteSource& source, Reads reads = Reads::kGrowing)
      : source_(source), large_blocks_(reads == Reads::kLargeBlocks) {}

  // Points `line` at the next line, without its line end; the text stays valid until the next
  // read. Returns false at the end of the data.
  bool ReadLine(std::string_view* line);
  // The same, copied into `line`.
  bool ReadLine(std::string* line);
  bool AtEnd();

 private:
  // Reads more data after what is buffered, dropping what was consumed; false at the end.
  bool Fill();
  // ReadLine before the cut to kMaxLine.
  bool ReadUncut(std::string_view* line);
  // Drops the rest of a cut line, its line end included; false at the end of the data.
  bool SkipRestOfLine();

  const char* Data() const { return storage_.get(); }

  ByteSource& source_;
  bool large_blocks_;
  // Read bytes live in [0, size_), unread ones from pos_ on. Never zero-filled: reads overwrite.
  std::unique_ptr<char[]> storage_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t pos_ = 0;
  size_t total_read_ = 0;
  bool ended_ = false;
  bool skipping_ = false;  // the last line was cut: its rest comes first
};

}  // namespace zul

#endif  // ZUL_PLATFORM_LINE_READER_H_
