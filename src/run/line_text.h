#ifndef ZUL_RUN_LINE_TEXT_H_
#define ZUL_RUN_LINE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zul {

// Whether a text byte prints as a blank: a blank, or a byte 0..31, 127 or 255, which a placed text
// shows as a blank (PrintedLine::AppendText).
inline bool PrintsAsBlank(char c) {
  auto byte = static_cast<unsigned char>(c);
  return static_cast<unsigned char>(byte + 1) <= 33 || byte == 127;
}

// Fills `text`, which is to follow `column` characters already placed, up to column `width`:
// appends the remainder of the gap modulo the pattern length as blanks, then as many whole
// copies of `pattern` as fit. A text that does not fit gets no copy. `pattern` must not be empty.
void AppendFill(std::string& text, int16_t width, std::string_view pattern, int16_t column);

}  // namespace zul

#endif  // ZUL_RUN_LINE_TEXT_H_
