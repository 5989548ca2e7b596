/*
 * Assembles one printed line in a buffer of kMaxLine bytes, allocated once and reused after Clear.
 * Each append writes only as many bytes as Room returns. It then updates `size_` and `shown_`,
 * which is the end of the last non-blank text or of the last markers. Text is copied with control
 * bytes blanked, so zero bytes come only from markers and raw bytes. Their offsets are recorded in
 * `zeros_`, up to kMaxKept, after which only `zeros_overflow_` is set.
 */
#include "run/printed_line.h"

#include <cstring>

#include "run/line_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zul {
namespace {

#if defined(__SSE2__)
// Sixteen bytes at once: 0..31 and 255 (which wraps to 0 when one is added) and 127 become
// blanks.
__m128i Blanked(__m128i bytes) {
  // Adding 1 makes 255 wrap to 0. min(next, 32) == next holds exactly when next <= 32, which
  // covers bytes 0..31 and 255. For example, 10 gives 11 and is blanked, while 32 gives 33 and is
  // kept.
  const __m128i blank = _mm_set1_epi8(' ');
  __m128i next = _mm_add_epi8(bytes, _mm_set1_epi8(1));
  __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(next, blank), next);
  __m128i control = _mm_or_si128(low, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(127)));
  // Selects a blank where the control mask is set and the original byte elsewhere.
  return _mm_or_si128(_mm_and_si128(control, blank), _mm_andnot_si128(control, bytes));
}
#endif

// Copies `count` bytes with control bytes blanked.
void CopyBlanked(const unsigned char* from, unsigned char* to, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
  // For example, a count of 20 blanks bytes 0..15, then the overlapping block 4..19.
  if (count >= 16) {
    for (; i + 16 <= count; i += 16) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), Blanked(bytes));
    }
    // The last few again, overlapping: blanking twice changes nothing.
    if (i < count) {
      __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + count - 16));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - 16), Blanked(bytes));
    }
    return;
  }
  // For 8 to 15 bytes, two overlapping 8-byte halves cover the range. For example, a count of 10
  // covers 0..7 and 2..9.
  if (count >= 8) {
    __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + count - 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), Blanked(head));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + count - 8), Blanked(tail));
    return;
  }
#endif
  // Fewer than 8 bytes, or no SSE2: byte by byte, with the same rule as Blanked.
  for (; i < count; ++i) {
    unsigned char byte = from[i];
    to[i] = PrintsAsBlank(static_cast<char>(byte)) ? ' ' : byte;
  }
}

}  // namespace

PrintedLine::PrintedLine() : data_(new char[kMaxLine]) {}

void PrintedLine::AppendBlanks(size_t count) {
  // Only the count Room returns is written.
  count = Room(count);
  // Blanks leave `shown_` alone, so trailing blanks stay outside the shown part.
  std::memset(data_.get() + size_, ' ', count);
  size_ += count;
}

void PrintedLine::AppendText(std::string_view text) {
  size_t count = Room(text.size());
  auto* to = reinterpret_cast<unsigned char*>(data_.get() + size_);
  CopyBlanked(reinterpret_cast<const unsigned char*>(text.data()), to, count);
  // `shown_` moves past the last byte that is non-blank after blanking. For example, "ab  "
  // appended at size 10 gives shown_ 12 and size_ 14. All-blank text leaves `shown_` unchanged.
  size_t last = count;
  while (last > 0 && to[last - 1] == ' ') --last;
  if (last > 0) shown_ = size_ + last;
  size_ += count;
}

void PrintedLine::AppendMarkers(std::string_view markers) {
  size_t count = Room(markers.size());
  if (count == 0) return;
  std::memcpy(data_.get() + size_, markers.data(), count);
  // A list of markers is whole pairs of a byte 0 and a code: no search is needed.
  for (size_t i = 0; i < count; i += 2) NoteZero(size_ + i);
  size_ += count;
  // Markers count as shown even at the end of a line.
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
  // Raw bytes may hold a zero anywhere, so the new range is searched for them.
  NoteZeros(begin);
}

void PrintedLine::NoteZeros(size_t begin) {
  const char* data = data_.get();
  // Each search starts one byte past the previous zero. Searching stops once positions overflow.
  for (const char* zero = static_cast<const char*>(std::memchr(data + begin, 0, size_ - begin));
       zero != nullptr && !zeros_overflow_;
       zero = static_cast<const char*>(std::memchr(zero + 1, 0, data + size_ - zero - 1))) {
    NoteZero(static_cast<size_t>(zero - data));
  }
}

void PrintedLine::NoteZero(size_t at) {
  // Past kMaxKept positions, only the overflow flag records that more zeros exist.
  if (zero_count_ == kMaxKept) {
    zeros_overflow_ = true;
    return;
  }
  zeros_[zero_count_++] = static_cast<uint32_t>(at);
}

// The buffer is kept. Old zero positions past `zero_count_` are simply not read.
void PrintedLine::Clear() {
  size_ = 0;
  shown_ = 0;
  zero_count_ = 0;
  zeros_overflow_ = false;
}

void PrintedLine::Assign(std::string_view bytes) {
  Clear();
  // Going through AppendRaw finds the zeros in `bytes` and sets `shown_`.
  AppendRaw(bytes);
}

}  // namespace zul
