#include "run/printer_targets.h"

#include "printer/command_port_posix.h"
#include "printer/ipp_target.h"
#include "printer/path_port_posix.h"
#include "printer/socket_port_posix.h"
#include "render/page_targets.h"

namespace zul {
namespace {

// A new kind of printer target is one line here.
constexpr const TargetKind* kKinds[] = {
    &kCommandTarget,
    &kSocketTarget,
    &kCupsTarget,
    &kIppTarget,
    &kIppsTarget,
    &kPdfTarget,
    &kPngTarget,
    // Last: every other value is a path.
    &kPathTarget,
};

}  // namespace

TargetKinds PrinterTargetKinds() { return kKinds; }

}  // namespace zul
