/*
 * Opens a target through its kind's open function; a target with no kind is treated as a path.
 */
#include "printer/printer_devices_posix.h"

#include "printer/path_port_posix.h"

namespace zul {

std::unique_ptr<PrinterPort> PosixPrinterDevices::Open(const PrinterTarget& target,
                                                       const PortContext& context) {
  const TargetKind& kind = target.kind != nullptr ? *target.kind : kPathTarget;
  return kind.open(target, context);
}

}  // namespace zul
