#ifndef ZUL_PRINTER_DEVICE_MAP_H_
#define ZUL_PRINTER_DEVICE_MAP_H_

#include <span>
#include <string>

#include "platform/files.h"
#include "printer/printer_target.h"

namespace zul {

// The kinds of printer target a program knows, in the order they are tried; the last one has an
// empty prefix and takes every other value.
using TargetKinds = std::span<const TargetKind* const>;

// Where the printer device `name` ("lpt1:", "lpt5") leads: the value of the key named like the
// device without its colon, ignoring case, in section "Dispositius" of the print profile
// (PrintProfile) in `terminal_dir`, read by the first of `kinds` whose prefix it begins with. An
// empty value or a missing key is read by the last kind (a path: the kernel's parallel port). The
// key "Espera" of the same section gives the seconds without progress after which the printer does
// not answer (30 when it is missing or not positive), and "Paper" the sheet ("Letter", otherwise
// A4).
PrinterTarget MapDevice(FileSystem& files, const std::string& terminal_dir, const std::string& name,
                        TargetKinds kinds);

}  // namespace zul

#endif  // ZUL_PRINTER_DEVICE_MAP_H_
