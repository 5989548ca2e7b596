#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zul {
namespace {

// Hands out its data in pieces of a fixed size, so line ends fall across reads.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string data, size_t piece) : data_(std::move(data)), piece_(piece) {}
  size_t Read(char* buffer, size_t size) override {
    size_t n = std::min({size, piece_, data_.size() - pos_});
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }

 private:
  std::string data_;
  size_t piece_;
  size_t pos_ = 0;
};

std::vector<std::string> Lines(const std::string& data, size_t piece,
                               LineReader::Reads reads = LineReader::Reads::kGrowing) {
  ChunkedSource source(data, piece);
  LineReader reader(source, reads);
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(&line)) lines.push_back(line);
  return lines;
}

TEST(LineReader, EndsLinesAtCrCrLfAndLf) {
  struct Case {
    std::string data;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"a\x1a"
       "b\r\nc",
       {"a"}},
      {"\x1a"
       "a",
       {}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
  };
  for (const Case& c : kCases) {
    for (size_t piece : {1, 2, 3, 1000}) {
      SCOPED_TRACE(::testing::PrintToString(c.data) + " in pieces of " + std::to_string(piece));
      EXPECT_EQ(Lines(c.data, piece), c.lines);
    }
  }
}

// Line ends are searched many bytes at a time: every length and position around that width.
TEST(LineReader, FindsLineEndsAtEveryPosition) {
  for (const char* end : {"\r", "\n", "\r\n"}) {
    std::string data;
    std::vector<std::string> expected;
    for (size_t length = 0; length < 40; ++length) {
      expected.push_back(std::string(length, 'a' + length % 26));
      data += expected.back() + end;
    }
    for (LineReader::Reads reads : {LineReader::Reads::kGrowing, LineReader::Reads::kLargeBlocks}) {
      for (size_t piece : {7, 1000}) {
        SCOPED_TRACE(::testing::PrintToString(end) + " in pieces of " + std::to_string(piece));
        EXPECT_EQ(Lines(data, piece, reads), expected);
      }
    }
  }
}

TEST(LineReader, ReadsALineLongerThanItsBuffer) {
  std::string long_line(3 * 1024 * 1024 + 7, 'x');
  std::vector<std::string> lines = Lines(long_line + "\r\nend", 1 << 20);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], long_line);
  EXPECT_EQ(lines[1], "end");
}

}  // namespace
}  // namespace zul
