#ifndef ZUL_PRINTER_PRINTER_TARGET_H_
#define ZUL_PRINTER_PRINTER_TARGET_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/wait_watch.h"
#include "printer/job_progress.h"
#include "printer/paper.h"
#include "printer/printer_port.h"
#include "printer/target_reach.h"

namespace zul {

class HostLookup;
class PrinterDevices;
struct TargetKind;

// Where a printer device name leads on this machine: a target of one kind.
struct PrinterTarget {
  const TargetKind* kind = nullptr;
  // What follows the kind's prefix, as the kind keeps it: a device or file path, a command line,
  // "host:port".
  std::string address;
  // Settings of the device section that hold for every target.
  int timeout_seconds = 30;  // no progress for this long: the printer does not answer
  Paper paper = Paper::kA4;  // the sheet of a printer drawn on pages
};

// What a port may use besides its target. References only: the caller keeps them alive while the
// port lives.
struct PortContext {
  Clock& clock;             // deadlines of the waits for the printer
  PrinterDevices& devices;  // ports on further targets: the files a drawn document goes to
  // A printer drawn on pages follows the block of `device_code` in the printer profile
  // of `terminal_dir`.
  FileSystem& files;
  const std::string& terminal_dir;
  char device_code = '1';
  WaitWatch* watch = nullptr;       // asked while a port waits for its printer; may be null
  JobProgress* progress = nullptr;  // hears how a printer's job goes; may be null
  // Files of the session (the command file, the profiles) that no printer may write, whatever
  // path names them.
  std::span<const std::string> session_files = {};
  // Looks network printers' names up; null for the system's resolver.
  HostLookup* lookup = nullptr;
};

// A value of the device section as a kind reads it.
struct TargetValue {
  std::string_view device;  // the device name without its colon: "lpt3"
  std::string_view text;    // the value after the kind's prefix, blanks and tabs trimmed
  FileSystem& files;
  const std::string& terminal_dir;
};

// One kind of printer target, said in one place: how its value in the device section begins,
// the address it keeps, and how its port is opened. The kinds a program knows are one table,
// tried in order (see MapDevice).
struct TargetKind {
  // How a value of this kind begins ("|", "socket://"), matched ignoring case; empty for the kind
  // that takes every other value, which comes last.
  std::string_view prefix;
  // The address of `value`; logs show the prefix and the address.
  std::string (*address)(const TargetValue& value);
  // A port on `target`. Never null: a device that cannot be opened still gives a port, whose
  // writes try to open it again and report the fault.
  std::unique_ptr<PrinterPort> (*open)(const PrinterTarget& target, const PortContext& context);
  // Whether `target` can be reached now (zulprint --check), found out without sending it a byte
  // and without creating, emptying or locking anything; `clock` bounds any wait.
  TargetReach (*probe)(const PrinterTarget& target, Clock& clock);
};

// Where a target leads, as the device section writes it: the kind's prefix and the address.
std::string DescribeTarget(const PrinterTarget& target);

// The file a path value names: a relative path starts in the terminal folder; an existing file
// is found ignoring case.
std::string TargetFilePath(const TargetValue& value);

// Opens ports on printer targets. Never returns null (see TargetKind::open).
class PrinterDevices {
 public:
  virtual ~PrinterDevices() = default;
  virtual std::unique_ptr<PrinterPort> Open(const PrinterTarget& target,
                                            const PortContext& context) = 0;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_TARGET_H_
