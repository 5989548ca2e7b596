#ifndef ZUL_SCREEN_PARAGRAPH_H_
#define ZUL_SCREEN_PARAGRAPH_H_

#include <string>
#include <string_view>

namespace zul {

// Breaks `text` into lines of `width` columns and aligns them; the lines are returned joined,
// without line ends.
void FormatParagraph(std::string& text, int indent, int width, std::string_view alignment);

}  // namespace zul

#endif  // ZUL_SCREEN_PARAGRAPH_H_
