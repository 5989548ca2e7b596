#ifndef ZUL_PRINTER_DEVICE_MAP_H_
#define ZUL_PRINTER_DEVICE_MAP_H_

#include <string>

#include "platform/files.h"
#include "printer/printer_port.h"

namespace zul {

// Where the printer device `name` ("lpt1:", "lpt5") leads: the value of the key named like the
// device without its colon, ignoring case, in section "Dispositius" of the print profile
// (PrintProfile) in `terminal_dir`:
//   - "|" and a command line: the command, which gets the printer bytes on its standard input;
//   - "socket://host:port" (a bracketed host for IPv6, port 9100 when missing): a network printer;
//   - "pdf:PATH", "png:PATH": the listing drawn into a PDF file, or into one PNG image per page,
//     on the paper that the key "Paper" names ("Letter", otherwise A4);
//   - anything else: a device or file path, a relative one taken from `terminal_dir`.
// With no such key, lptN is /dev/lp(N-1) (and any other name /dev/lp0). The key "Espera" of the
// same section gives the seconds without progress after which the printer does not answer; 30
// when it is missing or not positive.
DeviceTarget MapDevice(FileSystem& files, const std::string& terminal_dir, const std::string& name);

// Where a target leads, written as in the section: a path, "|" and the command line,
// "socket://host:port", "pdf:PATH" or "png:PATH".
std::string DescribeTarget(const DeviceTarget& target);

}  // namespace zul

#endif  // ZUL_PRINTER_DEVICE_MAP_H_
