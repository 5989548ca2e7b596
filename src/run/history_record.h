#ifndef ZUL_RUN_HISTORY_RECORD_H_
#define ZUL_RUN_HISTORY_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zul {

// How a listing ended, as far as the printer told.
enum class ListingOutcome {
  kPrinted,    // the printer's queue confirmed that it printed the job
  kSent,       // the printer took every byte; nothing tells whether it printed
  kAbandoned,  // the user gave it up; `page_at` and `line_at` say where the printer stopped
  kNothing,    // nothing reached the printer
};

// One printer fault met on the way and what was answered.
struct HistoryFault {
  int number = 0;
  int32_t page = 0;  // where the printer stopped, from 1
  int32_t line = 0;
  std::string answer;  // "retry", "abandon", "from page 3", "lpt2:"
  bool operator==(const HistoryFault&) const = default;
};

// A file as the run read it; `present` false when it did not exist (or could not be read).
struct HistoryFile {
  std::string path;
  bool present = false;
  std::string bytes;
  bool operator==(const HistoryFile&) const = default;
};

// One listing of the history: what happened, and all the run read that shaped the printer's
// bytes (the environment's session variables and the session's files, the command file among
// them), so that it can be printed again exactly.
struct HistoryRecord {
  int64_t time = 0;  // seconds since 1970-01-01 UTC
  std::string user;
  std::string device;   // "lpt1:"
  std::string target;   // where it led: "/dev/usb/lp0", "ipp://..."
  std::string title;    // the listing's first words, CP850
  std::string reprint;  // for a reprint, what was asked: "pages 2-3, 2 copies"; empty otherwise
  int64_t pages = 0;    // pages with lines sent
  int64_t lines = 0;    // line ends sent with printed lines
  ListingOutcome outcome = ListingOutcome::kNothing;
  int32_t page_at = 0;
  int32_t line_at = 0;
  std::vector<int> jobs;  // the job numbers a printer's queue gave
  std::vector<HistoryFault> faults;
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<HistoryFile> files;
  bool operator==(const HistoryRecord&) const = default;

  // The recorded file at `path`, or null.
  const HistoryFile* File(std::string_view path) const;
};

// The record as bytes: a heading line, then each field as its name, a blank, its length in
// bytes, a line end, the bytes and a line end; an end field closes it, so that a cut record is
// never taken for a whole one.
std::string WriteHistoryRecord(const HistoryRecord& record);

// The record `bytes` hold; nothing when they are not one whole record of this form. Fields of
// unknown names are skipped.
std::optional<HistoryRecord> ReadHistoryRecord(std::string_view bytes);

// The words for an outcome: "printed", "sent", "abandoned", "nothing printed".
std::string_view OutcomeWords(ListingOutcome outcome);

}  // namespace zul

#endif  // ZUL_RUN_HISTORY_RECORD_H_
