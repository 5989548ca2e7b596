/*
 * Pads with blanks first so that the whole copies end exactly at `width`: text "ab" at column 2
 * with width 9 leaves a gap of 5, so a pattern of two bytes gets one blank and two copies.
 */
#include "printer/line_text.h"

namespace zul {

void AppendFill(std::string& text, int16_t width, std::string_view pattern, int16_t column) {
  int64_t length = static_cast<int64_t>(pattern.size());
  int64_t gap = int64_t{width} - static_cast<int64_t>(text.size()) - column;
  int64_t copies = gap / length;
  if (gap % length != 0 && gap < 0) --copies;  // rounded towards minus infinity
  text.append(static_cast<size_t>(gap - copies * length), ' ');
  for (int64_t i = 0; i < copies; ++i) text.append(pattern);
}

}  // namespace zul
