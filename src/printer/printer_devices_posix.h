#ifndef ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_
#define ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_

#include <memory>

#include "printer/printer_target.h"

namespace zul {

// The printers of this machine: each target is opened by its kind, which tries the device at
// once. A target without a kind is a path.
class PosixPrinterDevices final : public PrinterDevices {
 public:
  std::unique_ptr<PrinterPort> Open(const PrinterTarget& target,
                                    const PortContext& context) override;
};

}  // namespace zul

#endif  // ZUL_PRINTER_PRINTER_DEVICES_POSIX_H_
