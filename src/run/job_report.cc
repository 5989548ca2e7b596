/*
 * Carries out the job-progress callbacks. A queued job is remembered and logged, and page counts
 * and positions go to the status window, with pages clamped to the 32-bit page counter.
 */
#include "run/job_report.h"

#include <algorithm>

#include "locale/system_texts.h"
#include "printer/page_state.h"
#include "run/run_log.h"

namespace zul {

void JobReport::Queued(int job_id) {
  queued_ = true;
  jobs_.push_back(job_id);
  console_.ReportMessage(JobQueuedLine(device_, target_, job_id));
}

void JobReport::HasWholeListing() { status_.ShowText(TextsIn(language_).whole_listing); }

void JobReport::Printed(int64_t pages) {
  PageState shown;
  // A count above INT32_MAX shows as INT32_MAX instead of wrapping.
  shown.page = static_cast<int32_t>(std::min<int64_t>(pages, INT32_MAX));
  status_.ShowNow(shown);
}

}  // namespace zul
