#ifndef ZUL_PRINTER_LINE_TEXT_H_
#define ZUL_PRINTER_LINE_TEXT_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zul {

// Whether a text byte prints as a blank: a blank, or a byte 0..31, 127 or 255, which a placed text
// shows as a blank (PrintedLine::AppendText).
inline bool PrintsAsBlank(char c) {
  auto byte = static_cast<unsigned char>(c);
  return static_cast<unsigned char>(byte + 1) <= 33 || byte == 127;
}

#if defined(__SSE2__)
// Sixteen bytes at once: 0..31 and 255 (which wraps to 0 when one is added) and 127 become
// blanks.
inline __m128i Blanked(__m128i bytes) {
  const __m128i blank = _mm_set1_epi8(' ');
  __m128i next = _mm_add_epi8(bytes, _mm_set1_epi8(1));
  __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(next, blank), next);
  __m128i control = _mm_or_si128(low, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(127)));
  return _mm_or_si128(_mm_and_si128(control, blank), _mm_andnot_si128(control, bytes));
}
#endif

// Copies `count` bytes with bytes 0..31, 127 and 255 blanked. Inline: it runs for every text
// placed on a printed line.
inline void CopyBlanked(const unsigned char* from, unsigned char* to, size_t count) {
  size_t i = 0;
#if defined(__SSE2__)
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
  if (count >= 8) {
    __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from));
    __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + count - 8));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), Blanked(head));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to + count - 8), Blanked(tail));
    return;
  }
  if (count >= 4) {
    // Most texts of a listing are this short: four bytes from each end, overlapping.
    int32_t head;
    int32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    head = _mm_cvtsi128_si32(Blanked(_mm_cvtsi32_si128(head)));
    tail = _mm_cvtsi128_si32(Blanked(_mm_cvtsi32_si128(tail)));
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
    return;
  }
#endif
  for (; i < count; ++i) {
    unsigned char byte = from[i];
    to[i] = PrintsAsBlank(static_cast<char>(byte)) ? ' ' : byte;
  }
}

// Fills `text`, which is to follow `column` characters already placed, up to column `width`:
// appends the remainder of the gap modulo the pattern length as blanks, then as many whole
// copies of `pattern` as fit. A text that does not fit gets no copy. `pattern` must not be empty.
void AppendFill(std::string& text, int16_t width, std::string_view pattern, int16_t column);

}  // namespace zul

#endif  // ZUL_PRINTER_LINE_TEXT_H_
