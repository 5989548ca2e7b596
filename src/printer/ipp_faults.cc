/*
 * Turns IPP printer state reasons and error statuses into the program's Fault values. LevelOf
 * splits each reason into its base and severity, and PrinterStateFault folds all reasons into
 * three flags whose order of checks picks the result; RefusalFault maps a single status through a
 * switch.
 */
#include "printer/ipp_faults.h"

#include <string_view>

namespace zul {
namespace {

enum class Level { kReport, kWarning, kError };

// Conditions of the device that stop printing: an error even without the "-error" suffix.
// Schedulers also give reasons of their own without a suffix ("connecting-to-device",
// "cups-waiting-for-job-completed"), which are no errors.
constexpr std::string_view kDeviceErrors[] = {
    "media-empty",    "media-needed",       "media-jam",           "door-open",
    "cover-open",     "toner-empty",        "marker-supply-empty", "marker-waste-full",
    "interlock-open", "input-tray-missing", "output-tray-missing", "output-area-full",
};

// The reason without its severity suffix, and the severity.
Level LevelOf(std::string_view reason, std::string_view* base) {
  struct Suffix {
    std::string_view text;
    Level level;
  };
  constexpr Suffix kSuffixes[] = {
      {"-report", Level::kReport}, {"-warning", Level::kWarning}, {"-error", Level::kError}};
  for (const Suffix& suffix : kSuffixes) {
    if (reason.ends_with(suffix.text)) {
      *base = reason.substr(0, reason.size() - suffix.text.size());
      return suffix.level;
    }
  }
  *base = reason;
  // Only an unsuffixed reason is checked against kDeviceErrors: "media-jam" gives kError, while
  // "connecting-to-device" falls through to kReport.
  for (std::string_view error : kDeviceErrors) {
    if (reason == error) return Level::kError;
  }
  return Level::kReport;
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (text == word) return true;
  }
  return false;
}

}  // namespace

Fault PrinterStateFault(const IppPrinterStatus& printer) {
  bool no_paper = false;
  bool error = false;
  bool off_line = printer.state == kPrinterStopped;
  for (const std::string& reason : printer.reasons) {
    std::string_view base;
    const Level level = LevelOf(reason, &base);
    // Off-line reasons are checked before the level, so "paused-report" still counts as off line.
    if (IsOneOf(base, {"paused", "offline", "shutdown", "moving-to-paused"})) {
      off_line = true;
    } else if (level != Level::kError) {
      continue;
    } else if (IsOneOf(base, {"media-empty", "media-needed"})) {
      no_paper = true;
    } else {
      error = true;
    }
  }
  // Example: the reasons {"paused", "media-empty-error"} set both off_line and no_paper, and
  // kOutOfPaper wins.
  if (no_paper) return Fault::kOutOfPaper;
  if (error) return Fault::kMediaFault;
  if (off_line) return Fault::kPrinterFault;
  return Fault::kNone;
}

Fault RefusalFault(int status) {
  switch (status) {
    case kIppNotFound:
      return Fault::kDeviceUnavailable;
    case kIppForbidden:
    case kIppNotAuthenticated:
    case kIppNotAuthorized:
    case kIppAuthenticationCanceled:
    case kIppCertificateRefused:
    case kIppUpgradeRequired:
      return Fault::kPermissionDenied;
    case kIppNotAcceptingJobs:
    case kIppBusy:
      return Fault::kPrinterFault;
    case kIppServiceUnavailable:
      return Fault::kNoAnswer;
    default:
      return Fault::kPathAccess;
  }
}

// An empty list gives an empty string, which FirstSaid in the job code skips over.
std::string JoinReasons(const std::vector<std::string>& reasons) {
  std::string joined;
  for (const std::string& reason : reasons) {
    if (!joined.empty()) joined += ", ";
    joined += reason;
  }
  return joined;
}

}  // namespace zul
