#ifndef ZUL_RUN_REPRINT_H_
#define ZUL_RUN_REPRINT_H_

#include <map>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/files.h"
#include "run/history_record.h"
#include "util/page_ranges.h"

namespace zul {

// The files a record kept, by the paths the run asked for them, for OverlayFiles: present ones
// with their bytes, missing ones as missing.
std::map<std::string, std::optional<std::string>> RecordedFiles(const HistoryRecord& record);
// The session's variables a record kept, for OverlayEnvironment.
std::map<std::string, std::string> RecordedVariables(const HistoryRecord& record);

// Empty when `pages` names a page of listing `number` as its run saw it (`env` and `files`
// giving the record's variables and files); otherwise the message that says it names none.
std::string CheckReprintPages(const HistoryRecord& record, int number, const PageRanges& pages,
                              const Environment& env, FileSystem& files);

// What a reprint was asked, for its record: "printed again, pages 2-3, 2 copies, on lpt2:".
std::string ReprintWords(const std::optional<PageRanges>& pages, int copies,
                         const std::string& device_name);

}  // namespace zul

#endif  // ZUL_RUN_REPRINT_H_
