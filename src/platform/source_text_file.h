#ifndef ZUL_PLATFORM_SOURCE_TEXT_FILE_H_
#define ZUL_PLATFORM_SOURCE_TEXT_FILE_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "platform/line_reader.h"

namespace zul {

// A text file read from a byte source it owns, split into lines by LineReader.
class SourceTextFile : public TextFile {
 public:
  explicit SourceTextFile(std::unique_ptr<ByteSource> source)
      : source_(std::move(source)), reader_(*source_) {}
  bool ReadLine(std::string* line) override { return reader_.ReadLine(line); }
  bool ReadLine(std::string_view* line) override { return reader_.ReadLine(line); }
  bool AtEnd() override { return reader_.AtEnd(); }

 private:
  std::unique_ptr<ByteSource> source_;  // before reader_, which reads from it
  LineReader reader_;
};

}  // namespace zul

#endif  // ZUL_PLATFORM_SOURCE_TEXT_FILE_H_
