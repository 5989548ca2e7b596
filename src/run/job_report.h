#ifndef ZUL_RUN_JOB_REPORT_H_
#define ZUL_RUN_JOB_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "printer/job_progress.h"
#include "run/status_window.h"
#include "settings/language.h"

namespace zul {

// Tells how a printer's job goes: the operator's log hears of each job a printer's queue takes,
// and the status window shows the pages the printer reports printed while the job is waited for,
// or where in the listing a printer slower than the sending has got to.
class JobReport : public JobProgress {
 public:
  JobReport(Console& console, StatusWindow& status, Language language, std::string device,
            std::string target)
      : console_(console),
        status_(status),
        language_(language),
        device_(std::move(device)),
        target_(std::move(target)) {}

  void Queued(int job_id) override;
  void Printed(int64_t pages) override;
  void Reached(const PageState& position) override { status_.ShowNow(position); }
  void HasWholeListing() override;
  void NotConfirmed() override { not_confirmed_ = true; }

  // A queue took the listing: its printer, not only the port, confirms it printed.
  bool queued() const { return queued_; }
  // The job numbers queues gave, in order.
  const std::vector<int>& jobs() const { return jobs_; }
  // The user stopped waiting for a printer that had the whole listing to confirm it.
  bool not_confirmed() const { return not_confirmed_; }

 private:
  Console& console_;
  StatusWindow& status_;
  Language language_;
  std::string device_;
  std::string target_;
  bool queued_ = false;
  std::vector<int> jobs_;
  bool not_confirmed_ = false;
};

}  // namespace zul

#endif  // ZUL_RUN_JOB_REPORT_H_
