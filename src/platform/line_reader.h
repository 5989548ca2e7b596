#ifndef ZUL_PLATFORM_LINE_READER_H_
#define ZUL_PLATFORM_LINE_READER_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zul {

#if defined(__SSE2__)
// The CRs and LFs among the 16 bytes from `p`, as bits from the lowest.
inline unsigned LineEndsIn16(const char* p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))));
}
#else
inline unsigned LineEndsIn16(const char* p) {
  unsigned ends = 0;
  for (unsigned i = 0; i < 16; ++i)
    ends |= static_cast<unsigned>(p[i] == '\r' || p[i] == '\n') << i;
  return ends;
}
#endif

// The first CR or LF in [begin, end), or end. Command lines are short: one look at 16 bytes
// usually finds the end, where searching for CR and LF apart would pass the line twice.
inline const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int ends =
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (ends != 0) return p + __builtin_ctz(static_cast<unsigned>(ends));
    p += 16;
  }
#endif
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n') return p;
  }
  return end;
}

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
  bool ReadLine(std::string_view* line) {
    // The usual case, inline: a line shorter than 16 bytes, found in one look at 16 bytes that
    // are all in the buffer, with the byte after its end.
    if (pos_ < quick_end_) {
      const char* begin = Data() + pos_;
      const unsigned ends = LineEndsIn16(begin);
      if (ends != 0) {
        const char* stop = begin + __builtin_ctz(ends);
        *line = std::string_view(begin, static_cast<size_t>(stop - begin));
        pos_ += static_cast<size_t>(stop - begin) + 1 + (stop[0] == '\r' && stop[1] == '\n');
        return true;
      }
    }
    return ReadLongerLine(line);
  }
  // The same, copied into `line`.
  bool ReadLine(std::string* line);
  bool AtEnd();
  // How many lines were cut at kMaxLine so far.
  size_t cut_lines() const { return cut_lines_; }

 private:
  // Reads more data after what is buffered, dropping what was consumed; false at the end.
  bool Fill();
  bool FillBuffer();
  // Where a line can start for ReadLine's quick look: 16 bytes and one more in the buffer, and no
  // cut line's rest to skip first.
  void SetQuickEnd() { quick_end_ = !skipping_ && size_ > 16 ? size_ - 16 : 0; }
  // ReadLine for any line: the line end further away, or not in the buffer yet.
  bool ReadLongerLine(std::string_view* line) {
    if (!skipping_ && pos_ < size_) {
      const char* begin = Data() + pos_;
      const char* end = Data() + size_;
      const char* stop = FindLineEnd(begin, end);
      size_t length = static_cast<size_t>(stop - begin);
      if (end - stop >= 2 && length <= kMaxLine) {
        pos_ += length + 1 + (stop[0] == '\r' && stop[1] == '\n');
        *line = std::string_view(begin, length);
        return true;
      }
    }
    return ReadLineSlow(line);
  }
  bool ReadLineSlow(std::string_view* line);
  // ReadLine before the cut to kMaxLine.
  bool ReadUncut(std::string_view* line);
  // Drops the rest of a cut line, its line end included; false at the end of the data.
  bool SkipRestOfLine();

  const char* Data() const { return data_; }

  ByteSource& source_;
  bool large_blocks_;
  // Read bytes live in [0, size_) of data_, unread ones from pos_ on: in storage_, never
  // zero-filled (reads overwrite), or in the source itself when it holds them in memory.
  const char* data_ = nullptr;
  std::unique_ptr<char[]> storage_;
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t pos_ = 0;
  size_t total_read_ = 0;
  bool ended_ = false;
  bool skipping_ = false;  // the last line was cut: its rest comes first
  size_t cut_lines_ = 0;
  size_t quick_end_ = 0;  // see SetQuickEnd
};

}  // namespace zul

#endif  // ZUL_PLATFORM_LINE_READER_H_
