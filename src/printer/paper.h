#ifndef ZUL_PRINTER_PAPER_H_
#define ZUL_PRINTER_PAPER_H_

namespace zul {

// The sheet a listing is drawn on.
enum class Paper { kA4, kLetter };

}  // namespace zul

#endif  // ZUL_PRINTER_PAPER_H_
