#ifndef ZUL_PRINTER_IPP_CLIENT_H_
#define ZUL_PRINTER_IPP_CLIENT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wait_watch.h"

namespace zul {

// printer-state values.
constexpr int kPrinterIdle = 3;
constexpr int kPrinterProcessing = 4;
constexpr int kPrinterStopped = 5;

// job-state values.
constexpr int kJobPending = 3;
constexpr int kJobHeld = 4;
constexpr int kJobProcessing = 5;
constexpr int kJobStopped = 6;
constexpr int kJobCanceled = 7;
constexpr int kJobAborted = 8;
constexpr int kJobCompleted = 9;

// IPP status codes of a successful answer the job tells apart.
constexpr int kIppOkEventsComplete = 0x0007;  // Get-Notifications: no more events will come

// IPP status codes the job tells apart.
constexpr int kIppForbidden = 0x0401;
constexpr int kIppNotAuthenticated = 0x0402;
constexpr int kIppNotAuthorized = 0x0403;
constexpr int kIppNotFound = 0x0406;
constexpr int kIppFormatNotSupported = 0x040A;
constexpr int kIppServiceUnavailable = 0x0502;
constexpr int kIppNotAcceptingJobs = 0x0506;
constexpr int kIppBusy = 0x0507;
constexpr int kIppAuthenticationCanceled = 0x1000;  // the scheduler wants a password
constexpr int kIppCertificateRefused = 0x1001;
constexpr int kIppUpgradeRequired = 0x1002;  // the scheduler wants encryption

// What a printer (or a scheduler's queue) says about itself. Texts are code page 850.
struct IppPrinterStatus {
  int state = kPrinterIdle;          // printer-state
  std::vector<std::string> reasons;  // printer-state-reasons, without "none"
  std::string message;               // printer-state-message
  bool accepting = true;             // printer-is-accepting-jobs
  std::vector<std::string> formats;  // document-format-supported
};

// What a printer says about one job.
struct IppJobStatus {
  int state = kJobPending;           // job-state
  std::vector<std::string> reasons;  // job-state-reasons, without "none"
  int64_t impressions = -1;          // job-impressions-completed; -1 when not reported
  int64_t sheets = -1;               // job-media-sheets-completed; -1 when not reported
  std::string printer_message;       // job-printer-state-message
};

// What a printer's event notifications told since they were last asked: the latest state of
// the job and of its printer that an event carried.
struct IppJobEvents {
  bool job_told = false;  // an event carried the job's state: `job`
  IppJobStatus job;
  bool printer_told = false;  // an event carried the printer's state: `printer`
  IppPrinterStatus printer;
  bool over = false;  // the subscription ended: no event will follow
};

// How one request ended.
struct IppReply {
  enum Kind {
    kOk,
    kUnreachable,  // no connection, or it broke or timed out: `text` is the system's error text
    kNoSuchHost,   // the host name does not resolve: `text` is the resolver's text
    kRefused,      // the other side answered with an error: `status` and its words in `text`
    kAbandoned,    // the wait watch ended a wait
  };
  Kind kind = kOk;
  int status = 0;
  std::string text;  // code page 850
  bool ok() const { return kind == kOk; }
};

// The requests a print job makes of an IPP printer or a print scheduler's queue, on one
// connection to one printer. Waits on the network last at most the client's own time limit
// and consult the wait watch every tenth of a second. Nothing here holds a password: a demand
// for one is refused (kIppAuthenticationCanceled or the status the other side gave).
class IppClient {
 public:
  virtual ~IppClient() = default;
  // Connects, unless a connection is open.
  [[nodiscard]] virtual IppReply Connect() = 0;
  virtual void Disconnect() = 0;
  [[nodiscard]] virtual IppReply GetPrinter(IppPrinterStatus* status) = 0;
  // Create-Job with job-name `name` (code page 850) and the user's name; `job_id` gets the id.
  // It also asks for a subscription to the job's events, pulled with GetNotifications:
  // `subscription_id` gets its id, or 0 when the printer gave none.
  [[nodiscard]] virtual IppReply CreateJob(std::string_view name, int* job_id,
                                           int* subscription_id) = 0;
  // Send-Document of the job's only document in `format`: after kOk the document's bytes go
  // out with WriteDocument, and FinishDocument ends it and reads the answer.
  [[nodiscard]] virtual IppReply StartDocument(int job_id, std::string_view format) = 0;
  [[nodiscard]] virtual IppReply WriteDocument(std::string_view bytes) = 0;
  [[nodiscard]] virtual IppReply FinishDocument() = 0;
  [[nodiscard]] virtual IppReply GetJob(int job_id, IppJobStatus* status) = 0;
  // Get-Notifications of the events of `subscription_id` numbered `*sequence` and later: `events`
  // gets what they tell and `*sequence` moves past them. With `wait` the printer is asked to hold
  // its answer until an event comes (notify-wait); some answer at once all the same.
  [[nodiscard]] virtual IppReply GetNotifications(int subscription_id, bool wait, int* sequence,
                                                  IppJobEvents* events) = 0;
  // Also while a document is being sent: the connection is then given up and made anew.
  [[nodiscard]] virtual IppReply CancelJob(int job_id) = 0;
  // Waits `millis`, consulting the wait watch; false when it ended the wait.
  [[nodiscard]] virtual bool Pause(int millis) = 0;
  // Waits consult `watch` from now on (null: none). It must outlive the client's use.
  virtual void SetWaitWatch(WaitWatch* watch) = 0;
};

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_CLIENT_H_
