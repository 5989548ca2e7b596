#ifndef ZUL_PRINTER_JOB_PROGRESS_H_
#define ZUL_PRINTER_JOB_PROGRESS_H_

#include <cstdint>

namespace zul {

// Hears how a printer's job goes, for the user, from a printer that tells: the job's number in
// its queue, and the pages it reports printed.
class JobProgress {
 public:
  virtual ~JobProgress() = default;
  virtual void Queued(int /*job_id*/) {}
  virtual void Printed(int64_t /*pages*/) {}
};

}  // namespace zul

#endif  // ZUL_PRINTER_JOB_PROGRESS_H_
