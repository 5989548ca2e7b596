#include "run/line_text.h"

namespace zul {

namespace {

// Branch-free over plain bytes, so that the compiler can work on many bytes at once.
void BlankBytes(char* text, size_t size) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(text);
  for (size_t i = 0; i < size; ++i) {
    unsigned char byte = bytes[i];
    // 255 wraps to 0, so one comparison takes 0..31 and 255.
    bool control = static_cast<unsigned char>(byte + 1) <= 32 || byte == 127;
    bytes[i] = control ? ' ' : byte;
  }
}

}  // namespace

void BlankControlBytes(std::string& text) { BlankBytes(text.data(), text.size()); }

void AppendBlanked(std::string& out, std::string_view text) {
  size_t start = out.size();
  out.append(text);
  BlankBytes(out.data() + start, text.size());
}

void AppendFill(std::string& text, int16_t width, std::string_view pattern, int16_t column) {
  int64_t length = static_cast<int64_t>(pattern.size());
  int64_t gap = int64_t{width} - static_cast<int64_t>(text.size()) - column;
  int64_t copies = gap / length;
  if (gap % length != 0 && gap < 0) --copies;  // rounded towards minus infinity
  text.append(static_cast<size_t>(gap - copies * length), ' ');
  for (int64_t i = 0; i < copies; ++i) text.append(pattern);
}

}  // namespace zul
