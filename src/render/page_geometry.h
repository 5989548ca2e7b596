#ifndef ZUL_RENDER_PAGE_GEOMETRY_H_
#define ZUL_RENDER_PAGE_GEOMETRY_H_

#include "printer/paper.h"
#include "render/page_canvas.h"

namespace zul {

// Where printed text lands on a sheet, in points (1/72 inch) from the top left corner, the same
// for every canvas.
inline constexpr double kPointsPerInch = 72;
inline constexpr double kPointsPerUnit = kPointsPerInch / kUnitsPerInch;
inline constexpr double kLineHeight = kPointsPerInch / kLinesPerInch;
inline constexpr double kFormHeight = kLinesPerPage * kLineHeight;
inline constexpr double kPrintWidth = 8 * kPointsPerInch;  // 80 columns at pitch 10
inline constexpr double kFontHeight = 11;
inline constexpr double kBaseline = 9;  // below the top of a line
inline constexpr double kUnderlineDrop = 1.6;
inline constexpr double kUnderlineThickness = 0.7;

struct Sheet {
  double width;
  double height;
};

// The sheet and the corner of the form of 66 lines centred on it.
struct SheetLayout {
  Sheet sheet;
  double left;
  double top;
};

constexpr SheetLayout SheetGeometry(Paper paper) {
  Sheet sheet = paper == Paper::kLetter ? Sheet{612, 792} : Sheet{595.276, 841.89};
  return {sheet, (sheet.width - kPrintWidth) / 2, (sheet.height - kFormHeight) / 2};
}

}  // namespace zul

#endif  // ZUL_RENDER_PAGE_GEOMETRY_H_
