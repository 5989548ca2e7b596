#ifndef ZUL_PRINTER_JOB_PROGRESS_H_
#define ZUL_PRINTER_JOB_PROGRESS_H_

#include <cstdint>

#include "printer/page_state.h"

namespace zul {

// Hears how a printer's job goes, for the user: from a printer that tells, the job's number in
// its queue and the pages it reports printed; from the printer stream, where in the listing the
// printer has got to, for a printer whose port can tell what it took.
class JobProgress {
 public:
  virtual ~JobProgress() = default;
  virtual void Queued(int /*job_id*/) {}
  virtual void Printed(int64_t /*pages*/) {}
  // The printer has taken the listing up to the line that began with these counters (the
  // counters after the last line once it has taken everything sent); told when it changes.
  virtual void Reached(const PageState& /*position*/) {}
  // The printer has acknowledged every byte of the listing and is waited for to close.
  virtual void HasWholeListing() {}
  // The user ended that wait: the printer has the listing, but never said it took it whole.
  virtual void NotConfirmed() {}
};

}  // namespace zul

#endif  // ZUL_PRINTER_JOB_PROGRESS_H_
