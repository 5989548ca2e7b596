#ifndef ZUL_PRINTER_IPP_FAULTS_H_
#define ZUL_PRINTER_IPP_FAULTS_H_

#include <string>
#include <vector>

#include "platform/fault.h"
#include "printer/ipp_client.h"

namespace zul {

// The fault a printer's state stands for, Fault::kNone while it can print. A state reason is an
// error when it ends in "-error", or when it names a condition of the device that stops printing
// without a suffix ("media-jam", "door-open", ...):
//   - out of paper ("media-empty", "media-needed", as errors): kOutOfPaper;
//   - any other error ("media-jam", "door-open", "toner-empty", ...): kMediaFault;
//   - paused, off line or shut down ("paused", "offline", "shutdown", "moving-to-paused", at any
//     level), or a stopped printer without another reason: kPrinterFault.
// Out of paper comes first, then other errors, since they tell the user what to fix.
Fault PrinterStateFault(const IppPrinterStatus& printer);

// The fault an error answer (an IPP status) stands for: a queue that does not exist
// kDeviceUnavailable; a demand for a password or for encryption, or a refusal of the user,
// kPermissionDenied; a queue that takes no jobs or is busy kPrinterFault; a scheduler that is
// not available kNoAnswer; anything else (a document format refused, a bad request)
// kPathAccess.
Fault RefusalFault(int status);

// The reasons joined by ", ", for a fault whose printer gave no words of its own.
std::string JoinReasons(const std::vector<std::string>& reasons);

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_FAULTS_H_
