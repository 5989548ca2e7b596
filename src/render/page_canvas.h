#ifndef ZUL_RENDER_PAGE_CANVAS_H_
#define ZUL_RENDER_PAGE_CANVAS_H_

#include <string>
#include <string_view>

#include "printer/paper.h"

namespace zul {

// Horizontal positions and advances on a printed page are counted in 1/120 inch, so that the
// three pitches (10, 12 and 120/7 characters per inch) all advance by whole units.
inline constexpr int kUnitsPerInch = 120;
inline constexpr int kLinesPerPage = 66;  // lines of 1/6 inch on an 11-inch form
inline constexpr int kLinesPerInch = 6;

enum class PageFormat { kPdf, kPng };

// Text printed in one style on one line: each byte of `text` (code page 850, printable only)
// takes `advance` units, the first starting `x` units from the left edge of the print area.
struct PrintedText {
  int line = 0;  // 0 to kLinesPerPage - 1, from the top of the form
  int x = 0;
  int advance = 12;
  bool double_width = false;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  std::string_view text;
};

// Receives a listing as drawing, page by page.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // Draws on the current page; the first drawing after EndPage is on a new page.
  virtual void DrawText(const PrintedText& text) = 0;
  // The current page is complete, whether anything was drawn on it or not.
  virtual void EndPage() = 0;
};

// Draws pages into the bytes of a document. The 66 lines of a form are centred on the sheet.
class PageCanvas : public PageSink {
 public:
  // Ends the document; nothing is drawn afterwards.
  virtual void Finish() = 0;
  // The document's bytes made so far and not yet taken; the caller empties it as it writes them.
  // For kPng each EndPage leaves exactly the one image file of that page here.
  virtual std::string& output() = 0;
  // False when the drawing library failed (out of memory): the output is not to be trusted.
  virtual bool ok() const = 0;
};

}  // namespace zul

#endif  // ZUL_RENDER_PAGE_CANVAS_H_
