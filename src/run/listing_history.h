#ifndef ZUL_RUN_LISTING_HISTORY_H_
#define ZUL_RUN_LISTING_HISTORY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "printer/page_state.h"
#include "run/history_keeper.h"
#include "run/history_record.h"
#include "run/session.h"

namespace zul {

// How a listing's printing ended, for its history record.
struct ListingEnd {
  std::string device;
  std::string target;
  bool abandoned = false;
  PageState stopped;  // abandoned: where the printer stopped
  int64_t pages = 0;
  int64_t lines = 0;
  bool printed = false;  // a queue confirmed it
  std::vector<int> jobs;
  std::vector<HistoryFault> faults;
  // The command file as read; null for a reprint, whose files are those of the listing again.
  CapturingSource* capture = nullptr;
};

// The session's variables a record keeps, which find its files again.
inline constexpr const char* kRecordedVariables[] = {"ZULTMP", "ZULTERM", "ZULROOT", "ZULEXE"};

// Adds the run's record to the session's history within `bounds`; the log tells when it could
// not. The printing is over: nothing here changes what the printer got.
void RecordListing(Session& session, const ListingEnd& end, const HistoryBounds& bounds);

}  // namespace zul

#endif  // ZUL_RUN_LISTING_HISTORY_H_
