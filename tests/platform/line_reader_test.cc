#include "platform/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zul {
namespace {

// Hands out its data in pieces of a fixed size, so line ends fall across reads; with pieces of
// 0, it holds the data in memory and lets the reader take it there.
class ChunkedSource : public ByteSource {
 public:
  ChunkedSource(std::string data, size_t piece) : data_(std::move(data)), piece_(piece) {}
  size_t Read(char* buffer, size_t size) override {
    size_t n = std::min({size, piece_, data_.size() - pos_});
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  bool InMemory(std::string_view* rest) override {
    if (piece_ != 0) return false;
    *rest = std::string_view(data_).substr(pos_);
    return true;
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
    for (size_t piece : {1u, 2u, 3u, 1000u, 0u}) {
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
      expected.push_back(std::string(length, static_cast<char>('a' + length % 26)));
      data += expected.back() + end;
    }
    for (LineReader::Reads reads : {LineReader::Reads::kGrowing, LineReader::Reads::kLargeBlocks}) {
      for (size_t piece : {7u, 1000u, 0u}) {
        SCOPED_TRACE(::testing::PrintToString(end) + " in pieces of " + std::to_string(piece));
        EXPECT_EQ(Lines(data, piece, reads), expected);
      }
    }
  }
}

TEST(LineReader, CutsOverlongLinesAndSkipsTheirRest) {
  const std::string cut(LineReader::kMaxLine, 'x');
  struct Case {
    std::string name;
    std::string data;
    std::vector<std::string> lines;
  };
  const Case kCases[] = {
      {"longest whole line", cut + "\r\nend", {cut, "end"}},
      {"three megabytes", std::string(3 * 1024 * 1024 + 7, 'x') + "\r\nend", {cut, "end"}},
      {"one byte too long, CR LF", cut + "y\r\nend", {cut, "end"}},
      {"cut, LF", cut + "yz\nend", {cut, "end"}},
      {"cut at the end of the data", cut + "yz", {cut}},
  };
  for (const Case& c : kCases) {
    for (LineReader::Reads reads : {LineReader::Reads::kGrowing, LineReader::Reads::kLargeBlocks}) {
      for (size_t piece : {size_t{1} << 20, size_t{4097}, size_t{0}}) {
        SCOPED_TRACE(c.name + " in pieces of " + std::to_string(piece));
        // Compared by hand: a failure must not print megabytes.
        const std::vector<std::string> lines = Lines(c.data, piece, reads);
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i] == c.lines[i]) << i;
      }
    }
  }
}

TEST(LineReader, CountsTheLinesItCut) {
  const std::string cut(LineReader::kMaxLine, 'x');
  struct Case {
    std::string name;
    std::string data;
    size_t cut_lines;
  };
  const Case kCases[] = {
      {"longest whole line", cut + "\r\nend", 0},
      {"one byte too long", cut + "y\r\nend", 1},
      {"two long lines", cut + "yz\r\nend\r\n" + cut + cut, 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ChunkedSource source(c.data, 4097);
    LineReader reader(source, LineReader::Reads::kLargeBlocks);
    std::string_view line;
    while (reader.ReadLine(&line)) {
    }
    EXPECT_EQ(reader.cut_lines(), c.cut_lines);
  }
}

// A source that never ends and has no line end (a link to /dev/zero).
class EndlessSource : public ByteSource {
 public:
  size_t Read(char* buffer, size_t size) override {
    std::memset(buffer, 0, size);
    total += size;
    return size;
  }
  size_t total = 0;
};

TEST(LineReader, EndlessInputGivesLinesOfTheLimit) {
  EndlessSource source;
  LineReader reader(source);
  std::string_view line;
  ASSERT_TRUE(reader.ReadLine(&line));
  EXPECT_TRUE(line == std::string(LineReader::kMaxLine, '\0'));
  // The rest is skipped without being kept: the next read never ends on its own, so the test
  // stops the source by reading just the first line.
  EXPECT_LT(source.total, 2 * LineReader::kMaxLine + 512 * 1024);
}

}  // namespace
}  // namespace zul
