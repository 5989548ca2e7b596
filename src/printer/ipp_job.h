#ifndef ZUL_PRINTER_IPP_JOB_H_
#define ZUL_PRINTER_IPP_JOB_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/fault.h"
#include "printer/ipp_client.h"
#include "printer/ipp_job_watch.h"
#include "printer/job_progress.h"

namespace zul {

// One fault of an IPP job: its number, the system's error text behind it, what the printer,
// the scheduler or its administrator said, and whether the job is over, so that a retry must
// send the whole listing again as a new job.
struct IppFault {
  Fault fault = Fault::kNone;
  std::string cause;  // the system's error text ("Connection refused"), or empty
  std::string words;  // the other side's own words (code page 850), or empty
  bool job_over = false;
  bool ok() const { return fault == Fault::kNone; }
};

// A listing sent to an IPP printer or a scheduler's queue as one job of one document, whose
// delivery is confirmed by the job's state:
//   Start creates the job (after checking that the printer takes raw bytes); Send streams the
//   document; Confirm ends it and waits for the job to be completed; Cancel ends it.
// A job waiting behind other jobs is no fault. A fault while the job lives (out of paper, a
// paused queue, a scheduler that does not answer) leaves it alive; the next Confirm waits on and
// tells only a condition other than the one already told, or one that came back after it
// cleared. A job canceled or aborted by anyone else, or a document that could not be sent
// whole, is over. While it waits, an IppJobWatch looks at the job: by the printer's events when
// it gives them, within tens of milliseconds at first and at most once a second later; a look
// that fails is tried again for `retry_seconds` before it is told.
class IppJob {
 public:
  // `client`, `clock` and `progress` (which may be null) must outlive the job. `progress` hears
  // of each job created, of every change of the pages printed, and of the pages printed again
  // whenever Confirm goes on waiting after a fault.
  IppJob(IppClient& client, Clock& clock, JobProgress* progress, int retry_seconds)
      : client_(client), progress_(progress), watch_(client, clock, retry_seconds) {}

  // Reaches the printer without creating a job, as Start does first: it must be reached, exist
  // and take "application/vnd.cups-raw" or else "application/octet-stream" (then format()).
  // `printer` gets what it says of itself.
  [[nodiscard]] IppFault Probe(IppPrinterStatus* printer);
  // Begins a new job named `name` (code page 850), after Probe.
  [[nodiscard]] IppFault Start(std::string_view name);
  // Sends the next bytes of the document; after a fault nothing of them counts as sent.
  [[nodiscard]] IppFault Send(std::string_view bytes);
  // Ends the document (after Start) and waits until the job is completed: kNone. A wait the
  // watch ended gives Fault::kAbandoned, and the job lives until Cancel.
  [[nodiscard]] IppFault Confirm();
  // Cancels the job, if one lives; what the printer answers changes nothing.
  void Cancel();

  // A job was created and is neither over nor confirmed.
  bool alive() const { return stage_ == Stage::kSending || stage_ == Stage::kWaiting; }
  int job_id() const { return job_id_; }
  // Pages the printer reports printed for the job (impressions, or else sheets); -1 when it
  // reports none.
  int64_t pages_printed() const { return pages_printed_; }
  // The document format chosen by Start.
  const std::string& format() const { return format_; }

 private:
  enum class Stage { kNone, kSending, kWaiting, kDone };

  IppFault Over(IppFault fault);
  IppFault FromReply(const IppReply& reply);
  // What a look saw: kNone while the job prints or waits its turn.
  IppFault Judge(const JobSighting& seen, bool* completed);

  IppClient& client_;
  JobProgress* progress_;
  IppJobWatch watch_;
  Stage stage_ = Stage::kNone;
  int job_id_ = 0;
  int subscription_id_ = 0;
  bool behind_others_ = false;  // its printer was printing another job when it was created
  int64_t pages_printed_ = -1;
  std::string format_;
  // The condition told last while the job lives; not told again until it changes.
  Fault told_fault_ = Fault::kNone;
  std::string told_words_;
};

}  // namespace zul

#endif  // ZUL_PRINTER_IPP_JOB_H_
