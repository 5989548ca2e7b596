#ifndef ZUL_PRINTER_IPP_JOB_WATCH_H_
#define ZUL_PRINTER_IPP_JOB_WATCH_H_

#include <cstdint>

#include "platform/clock.h"
#include "printer/ipp_client.h"

namespace zul {

// What one look at a job saw: the job's state, and its printer's when the look saw that too.
struct JobSighting {
  IppJobStatus job;
  bool printer_seen = false;
  IppPrinterStatus printer;
  bool printer_asked = false;  // the look's last request was about the printer
};

// Watches one job whose document has been sent, one look at a time, for as long as the caller
// asks: through the printer's event notifications when the printer gave the job a subscription
// (the printer is asked to hold each answer until an event comes), otherwise by asking about the
// job and, once it is not done within the first second or it stops going its way, about its
// printer in a look of its own.
//
// Looks begin tens of milliseconds after the document ends and back off to one a second, so that
// a job printed at once is confirmed at once; a job waiting while another prints is looked at
// after a second, then every two seconds, and quickly again when its turn comes. A look is never
// started less than the pace after the one before it, so a printer that holds its answers is asked
// again at once. A look that cannot reach the printer is tried again, on a new connection, at the
// same pace; its failure is given back only when the looks have failed for `retry_seconds`.
class IppJobWatch {
 public:
  // `client` and `clock` must outlive the watch.
  IppJobWatch(IppClient& client, Clock& clock, int retry_seconds)
      : client_(client), clock_(clock), retry_millis_(int64_t{retry_seconds} * 1000) {}

  // Begins watching `job_id`, whose events come under `subscription_id` (0: none), now;
  // `behind_others` when its printer was printing another job as it was created.
  void Watch(int job_id, int subscription_id, bool behind_others);
  // Waits until the next look is due and takes it: kOk with what it saw in `seen`; kAbandoned
  // when the wait watch ended a wait; a refusal as the printer gave it (Get-Job of a job the
  // printer does not know: kRefused, kIppNotFound); kUnreachable or kNoSuchHost only after
  // `retry_seconds` of failed looks (the next call tries again).
  [[nodiscard]] IppReply Next(JobSighting* seen);

  // The requests made since Watch.
  int requests() const { return requests_; }

 private:
  // Waits until `delay_` has passed since the last request; false when the user abandoned.
  bool Pace();
  IppReply LookOnce(JobSighting* seen);
  IppReply ByEvents(JobSighting* seen);
  // One request: Get-Job, or with `printer` Get-Printer.
  IppReply ByAsking(JobSighting* seen, bool printer);
  // The pace after a look that saw `seen`.
  void SetPace(const JobSighting& seen);

  IppClient& client_;
  Clock& clock_;
  const int64_t retry_millis_;
  int job_id_ = 0;
  int subscription_id_ = 0;
  int sequence_ = 1;
  bool hold_ = true;  // asks the printer to hold its answers until an event comes
  JobSighting last_;  // what the events have told so far
  int worded_ = 0;    // the trouble whose words were asked for last
  bool waiting_turn_ = false;
  int64_t last_request_ = 0;
  int64_t delay_ = 0;
  int64_t failing_since_ = -1;
  int requests_ = 0;
};

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_JOB_WATCH_H_
