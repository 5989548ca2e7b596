#ifndef ZUL_PRINTER_COMMAND_PORT_POSIX_H_
#define ZUL_PRINTER_COMMAND_PORT_POSIX_H_

#include <string>
#include <string_view>
#include <vector>

#include "printer/printer_target.h"

namespace zul {

// "|" and a command line: the command gets the printer bytes on its standard input. The line is
// split by SplitCommandWords and started without a shell, found on PATH; its output goes
// nowhere, and the last line of its error output is what the printer said at a fault. Close ends
// its input and waits for it to end: the job is delivered when it has read every byte and exits
// with status 0, waited for while it keeps reading. A command that ended is started again by the
// next write, as a new job. The command runs as a job process (StartJobProcess): the terminal's
// hang-up does not reach it, and a job cut short (Esc, a fault given up, a signal that ends this
// program, even kill -9) ends its whole process group with a signal rather than leaving it a
// plain end of input. The program must ignore SIGPIPE itself (the command still starts with it
// at its default).
extern const TargetKind kCommandTarget;

// The words of a command line: blanks and tabs separate words; a stretch in double quotes
// belongs to the word it stands in, blanks included, without its quotes ("" is an empty word).
// A quote left open runs to the end of the line.
std::vector<std::string> SplitCommandWords(std::string_view line);

}  // namespace zul

#endif  // ZUL_PRINTER_COMMAND_PORT_POSIX_H_
