#ifndef ZUL_RUN_HISTORY_VIEW_H_
#define ZUL_RUN_HISTORY_VIEW_H_

#include <optional>
#include <string>

#include "console/terminal_charset.h"
#include "platform/history_folder.h"
#include "run/history_record.h"

namespace zul {

// Listing `number` of `folder` (1 the newest); nothing when there is none. Records that cannot
// be read (cut short by a crash of the machine) are not counted.
std::optional<HistoryRecord> LoadListing(HistoryFolder& folder, int number);

// The `--history` table: one line per listing, newest first (number, local time, printer,
// pages, outcome, title), each at most 80 columns, in the terminal's character set, numbered as
// LoadListing counts them.
std::string HistoryTable(HistoryFolder& folder, const TerminalCharset& charset);

// One listing in full, with its faults, for `--history N`.
std::string HistoryDetail(const HistoryRecord& record, int number, const TerminalCharset& charset);

// "zulprint: no listing N in the history (FOLDER)"
std::string NoListingLine(int number, const std::string& folder);

}  // namespace zul

#endif  // ZUL_RUN_HISTORY_VIEW_H_
