// Arbitrary bytes as a history record and as a --pages argument. A record that reads is written
// back to the same record and shows within the history's 80 columns; a page list that reads
// holds pages and reads back the same from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fakes/memory_history_folder.h"
#include "run/history_record.h"
#include "run/history_view.h"
#include "util/page_ranges.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::optional<zul::HistoryRecord> record = zul::ReadHistoryRecord(bytes);
  if (record) {
    if (zul::ReadHistoryRecord(zul::WriteHistoryRecord(*record)) != record) std::abort();
    zul::MemoryHistoryFolder folder;
    if (!folder.Add(bytes).empty()) std::abort();
    zul::TerminalCharset charset;
    for (int byte = 0; byte < 256; ++byte) charset.glyphs[byte] = "?";
    const std::string table = zul::HistoryTable(folder, charset);
    size_t line_start = 0;
    for (size_t at = table.find('\n'); at != std::string::npos; at = table.find('\n', at + 1)) {
      if (at - line_start > 80) std::abort();
      line_start = at + 1;
    }
    (void)zul::HistoryDetail(*record, 1, charset);
  }

  const std::optional<zul::PageRanges> pages = zul::ParsePageRanges(bytes);
  if (pages) {
    if (pages->ranges.empty()) std::abort();
    if (zul::ParsePageRanges(zul::PageRangesText(*pages)) != pages) std::abort();
    for (const zul::PageRanges::Range& range : pages->ranges) {
      if (range.first < 1 || range.last < range.first || !pages->Contains(range.first)) {
        std::abort();
      }
    }
  }
  return 0;
}
