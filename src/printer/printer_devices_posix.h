#ifndef ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_
#define ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "printer/printer_port.h"

namespace zul {

// Printer devices of this machine. Open tries the device at once; every descriptor is opened
// with O_CLOEXEC. Writes never raise SIGPIPE on sockets; for commands the program must ignore
// SIGPIPE itself (the command still starts with it at its default).
//   - kPath: a character device (or a missing path under /dev/) is opened non-blocking, and a
//     write that makes no progress for `timeout_seconds` gives up; anything else is a file,
//     created or emptied.
//   - kCommand: the command line is split by SplitCommandWords and started without a shell,
//     found on PATH; the printer bytes go to its standard input, its output goes where ours
//     does. Close ends its input and waits for it to end.
//   - kSocket: a raw TCP connection (port 9100 printers), made within `timeout_seconds`. Close
//     ends the sending side and reads what the printer still sends, for at most
//     `timeout_seconds`, before closing.
// A device that failed to open, a device that vanished, a command that ended and a connection
// that broke are opened again by the next Write; a file once opened is never emptied again.
// A port is done after Close: further writes give fault 52.
class PosixPrinterDevices : public PrinterDevices {
 public:
  // Deadlines are kept on `clock`, which must outlive the ports.
  explicit PosixPrinterDevices(Clock& clock);
  std::unique_ptr<PrinterPort> Open(const DeviceTarget& target) override;

 private:
  Clock& clock_;
};

// The words of a command line: blanks and tabs separate words; a stretch in double quotes
// belongs to the word it stands in, blanks included, without its quotes ("" is an empty word).
// A quote left open runs to the end of the line.
std::vector<std::string> SplitCommandWords(std::string_view line);

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_
