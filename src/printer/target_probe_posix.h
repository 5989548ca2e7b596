#ifndef ZUL_PRINTER_TARGET_PROBE_POSIX_H_
#define ZUL_PRINTER_TARGET_PROBE_POSIX_H_

#include <string>

#include "platform/clock.h"
#include "printer/target_reach.h"

namespace zul {

// How the kinds of printer target are reached on this machine, asked without printing (each
// kind's `probe`). None of them writes a byte, creates, empties or locks a file.

// A device or file path: a character device is opened for writing without waiting and closed
// again; a FIFO is not opened (its reader would see an end) and only its permission is asked; a
// file must be writable, or its folder must exist and be writable for a run to create it. A
// missing path under /dev/ is a printer that is not plugged in.
TargetReach ProbePath(const std::string& path);

// A print command: its program must be found (on `search_path`, a PATH value, when the word has
// no "/") and be executable. It is not started.
TargetReach ProbeCommand(const std::string& command_line, const std::string& search_path);

// A network printer: its host must resolve and take a connection within `timeout_seconds`
// (at most a few seconds); the connection is reset at once, so the printer takes no job.
TargetReach ProbeSocket(Clock& clock, const std::string& host, const std::string& port,
                        int timeout_seconds);

// A file that a run draws pages into (PDF, PNG): as ProbePath for a file.
TargetReach ProbeDrawnFile(const std::string& path);

}  // namespace zul

#endif  // ZUL_PRINTER_TARGET_PROBE_POSIX_H_
