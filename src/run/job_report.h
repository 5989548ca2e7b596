#ifndef ZUL_RUN_JOB_REPORT_H_
#define ZUL_RUN_JOB_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "printer/job_progress.h"
#include "run/status_window.h"

namespace zul {

// Tells how a printer's job goes: the operator's log hears of each job a printer's queue takes,
// and the status window shows the pages the printer reports printed while the job is waited for,
// or where in the listing a printer slower than the sending has got to.
class JobReport : public JobProgress {
 public:
  JobReport(Console& console, StatusWindow& status, std::string device, std::string target)
      : console_(console),
        status_(status),
        device_(std::move(device)),
        target_(std::move(target)) {}

  void Queued(int job_id) override;
  void Printed(int64_t pages) override;
  void Reached(const PageState& position) override { status_.ShowNow(position); }

  // A queue took the listing: its printer, not only the port, confirms it printed.
  bool queued() const { return queued_; }
  // The job numbers queues gave, in order.
  const std::vector<int>& jobs() const { return jobs_; }

 private:
  Console& console_;
  StatusWindow& status_;
  std::string device_;
  std::string target_;
  bool queued_ = false;
  std::vector<int> jobs_;
};

}  // namespace zul

#endif  // ZUL_RUN_JOB_REPORT_H_
