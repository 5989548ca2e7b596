#ifndef ZUL_RUN_PRINTER_TARGETS_H_
#define ZUL_RUN_PRINTER_TARGETS_H_

#include "printer/device_map.h"

namespace zul {

// Every kind of printer target the program knows, in the order the device section's values are
// tried.
TargetKinds PrinterTargetKinds();

}  // namespace zul

#endif  // ZUL_RUN_PRINTER_TARGETS_H_
