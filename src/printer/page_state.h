#ifndef ZUL_PRINTER_PAGE_STATE_H_
#define ZUL_PRINTER_PAGE_STATE_H_

#include <cstdint>

namespace zul {

// Counters of the print run: the page number, the lines sent on the current page, the page
// length of the last PAGE command and the characters placed on the printed line so far. Pages
// and lines are counted in 32 bits: a long listing without PAGE lines passes 32767 lines, and a
// count that wrapped would send a second page start and tens of thousands of blank lines.
struct PageState {
  int32_t page = 0;
  int32_t line = 0;
  int16_t length = 0;
  int16_t column = 0;
  bool operator==(const PageState&) const = default;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PAGE_STATE_H_
