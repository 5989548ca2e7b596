#include "printer/ipp_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zul {
namespace {

TEST(PrinterStateFault, TellsWhatStopsPrinting) {
  struct Case {
    int state;
    std::vector<std::string> reasons;
    Fault fault;
  };
  const Case kCases[] = {
      {kPrinterIdle, {}, Fault::kNone},
      {kPrinterProcessing,
       {"cups-waiting-for-job-completed", "connecting-to-device"},
       Fault::kNone},
      {kPrinterProcessing, {"toner-low-warning", "media-low-report"}, Fault::kNone},
      {kPrinterProcessing, {"media-empty-warning"}, Fault::kNone},
      {kPrinterProcessing, {"media-empty-error"}, Fault::kOutOfPaper},
      {kPrinterProcessing, {"media-needed"}, Fault::kOutOfPaper},
      {kPrinterStopped, {"paused", "media-empty"}, Fault::kOutOfPaper},
      {kPrinterProcessing, {"media-jam-error"}, Fault::kMediaFault},
      {kPrinterProcessing, {"door-open"}, Fault::kMediaFault},
      {kPrinterStopped, {"paused", "toner-empty-error"}, Fault::kMediaFault},
      {kPrinterProcessing, {"media-jam-error", "media-empty-error"}, Fault::kOutOfPaper},
      {kPrinterStopped, {"paused"}, Fault::kPrinterFault},
      {kPrinterStopped, {}, Fault::kPrinterFault},
      {kPrinterProcessing, {"offline-report"}, Fault::kPrinterFault},
      {kPrinterIdle, {"shutdown"}, Fault::kPrinterFault},
      {kPrinterProcessing, {"moving-to-paused"}, Fault::kPrinterFault},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(JoinReasons(c.reasons));
    IppPrinterStatus printer;
    printer.state = c.state;
    printer.reasons = c.reasons;
    EXPECT_EQ(PrinterStateFault(printer), c.fault);
  }
}

TEST(RefusalFault, TellsWhyTheOtherSideRefused) {
  struct Case {
    int status;
    Fault fault;
  };
  const Case kCases[] = {
      {kIppNotFound, Fault::kDeviceUnavailable},
      {kIppNotAuthorized, Fault::kPermissionDenied},
      {kIppForbidden, Fault::kPermissionDenied},
      {kIppAuthenticationCanceled, Fault::kPermissionDenied},
      {kIppUpgradeRequired, Fault::kPermissionDenied},
      {kIppNotAcceptingJobs, Fault::kPrinterFault},
      {kIppBusy, Fault::kPrinterFault},
      {kIppServiceUnavailable, Fault::kNoAnswer},
      {kIppFormatNotSupported, Fault::kPathAccess},
      {0x0400, Fault::kPathAccess},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(RefusalFault(c.status), c.fault);
  }
}

}  // namespace
}  // namespace zul
