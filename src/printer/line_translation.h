#ifndef ZUL_PRINTER_LINE_TRANSLATION_H_
#define ZUL_PRINTER_LINE_TRANSLATION_H_

#include <string_view>

#include "printer/printed_line.h"
#include "printer/printer_profile.h"
#include "printer/printer_stream.h"

namespace zul {

// The control sequences a printed line is translated with.
struct ControlSequences {
  PrinterProfile profile;
  std::string reset;  // the five sequences of the reset marker, run together
};

// Adds the bytes of a printed line without its trailing blanks: every mode marker replaced by the
// control sequence it stands for (the reset marker by its five sequences), then the closing
// sequences of bold, underline and italic when the line leaves them on. A byte 0 with no
// code before the trailing blanks stands for nothing, so no marker byte ever reaches the printer.
void TranslateLine(const PrintedLine& line, const ControlSequences& sequences, PrinterStream& out);

}  // namespace zul

#endif  // ZUL_PRINTER_LINE_TRANSLATION_H_
