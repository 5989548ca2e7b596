#ifndef ZUL_PRINTER_PATH_PORT_POSIX_H_
#define ZUL_PRINTER_PATH_PORT_POSIX_H_

#include <string>

#include "printer/printer_target.h"

namespace zul {

// A device or a file, written as its path; every value that no other kind claims. A relative
// path starts in the terminal folder; an empty value is the kernel's parallel port of the device
// name (lptN: /dev/lp(N-1), any other name /dev/lp0).
//
// A character device (or a missing path under /dev/, a printer unplugged) is opened
// non-blocking, and a write that makes no progress for the target's wait gives up; a device that
// vanished is opened again by the next write, as a new job. Anything else is a file, created or
// emptied once and never emptied again.
extern const TargetKind kPathTarget;

// The target of a file at `path`, for a port that writes files of its own.
PrinterTarget FileTarget(std::string path, int timeout_seconds);

}  // namespace zul

#endif  // ZUL_PRINTER_PATH_PORT_POSIX_H_
