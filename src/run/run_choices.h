#ifndef ZUL_RUN_RUN_CHOICES_H_
#define ZUL_RUN_RUN_CHOICES_H_

#include <optional>
#include <string>

#include "run/history_record.h"
#include "util/page_ranges.h"

namespace zul {

// What a run prints other than the whole listing once on the terminal's printer: a reprint's
// choices. The default is the run the suite starts.
struct RunChoices {
  std::optional<PageRanges> pages;  // only these pages
  int copies = 1;                   // whole sets, one after another in one job
  std::string device_setting;       // an output setting ("2") in place of the terminal's
  // The listing printed again, whose files the run reads; null for a fresh run.
  const HistoryRecord* reprint_of = nullptr;
  std::string reprint_words;  // what was asked, for the history: "pages 2-3, 2 copies"
};

}  // namespace zul

#endif  // ZUL_RUN_RUN_CHOICES_H_
