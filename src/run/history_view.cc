/*
 * Shows the history to the terminal user. LoadListing and HistoryTable both walk the folder's
 * entries from newest to oldest and skip records that cannot be read or parsed, so the numbers in
 * the table are the ones LoadListing accepts. HistoryDetail formats one loaded record as labelled
 * lines. CP850 titles pass through ShowCp850 for the terminal's character set.
 */
#include "run/history_view.h"

#include <ctime>
#include <vector>

namespace zul {
namespace {

constexpr size_t kWidth = 80;

std::string LocalTime(int64_t seconds, const char* format) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  // When the time cannot be converted, the zeroed `tm` is formatted instead.
  if (std::localtime(&time) != nullptr) local = *std::localtime(&time);
  char text[32];
  // strftime returns 0 when the text would not fit in 32 bytes, and the result is then empty.
  const size_t size = std::strftime(text, sizeof text, format, &local);
  return std::string(text, size);
}

// Text already at or past `width` comes back unchanged, never cut: Padded("7", 4, true) gives "
// 7".
std::string Padded(std::string text, size_t width, bool right = false) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return right ? blanks + text : text + blanks;
}

std::string OutcomeShort(const HistoryRecord& record) {
  if (record.outcome == ListingOutcome::kAbandoned) {
    // For example "abandoned p.3", which fits the 16-column outcome field.
    return "abandoned p." + std::to_string(record.page_at);
  }
  return std::string(OutcomeWords(record.outcome));
}

// CP850 `text`, at most `cells` characters of it, as the terminal shows it.
std::string Shown(const TerminalCharset& charset, std::string_view text, size_t cells) {
  return ShowCp850(charset, text.substr(0, cells));
}

}  // namespace

std::optional<HistoryRecord> LoadListing(HistoryFolder& folder, int number) {
  const std::vector<HistoryEntry> entries = folder.List();
  int readable = 0;
  // The newest entry is counted 1. An unreadable record uses up no number, so `number` matches the
  // table's numbering.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    std::string bytes;
    if (!folder.Read(entry->name, &bytes)) continue;
    std::optional<HistoryRecord> record = ReadHistoryRecord(bytes);
    if (record && ++readable == number) return record;
  }
  return std::nullopt;
}

std::string NoListingLine(int number, const std::string& folder) {
  return "zulprint: no listing " + std::to_string(number) + " in the history (" + folder + ")";
}

std::string HistoryTable(HistoryFolder& folder, const TerminalCharset& charset) {
  const std::vector<HistoryEntry> entries = folder.List();
  const std::string none = "No listings in the history (" + folder.Where() + ").\n";
  if (entries.empty()) return none;
  std::string table = Padded("N", 4, true) + "  " + Padded("When", 16) + "  " +
                      Padded("Printer", 7) + " " + Padded("Pages", 6, true) + "  " +
                      Padded("Outcome", 16) + "Listing\n";
  // The title column starts where "Listing\n" starts in the heading: 4+2+16+2+7+1+6+2+16 = 56.
  const size_t title_at = table.size() - 8;
  int number = 0;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // A record cut short by a crash of the machine is no listing.
    std::string bytes;
    if (!folder.Read(entry->name, &bytes)) continue;
    const std::optional<HistoryRecord> record = ReadHistoryRecord(bytes);
    if (!record) continue;
    std::string line = Padded(std::to_string(++number), 4, true) + "  ";
    line += LocalTime(record->time, "%Y-%m-%d %H:%M") + "  ";
    line += Padded(record->device.substr(0, 7), 7) + " ";
    line += Padded(std::to_string(record->pages), 6, true) + "  ";
    line += Padded(OutcomeShort(*record), 16);
    // Figures far beyond any listing's still leave the line within its columns.
    line = Padded(line, title_at).substr(0, kWidth - 1);
    std::string title = record->title;
    // A reprint is marked in front of its title, inside the same cell budget.
    if (!record->reprint.empty()) title = "(again) " + title;
    table += line + Shown(charset, title, kWidth - 1 - line.size()) + "\n";
  }
  // When no record could be read, the table gives the "none" line rather than a bare heading.
  return number > 0 ? table : none;
}

std::string HistoryDetail(const HistoryRecord& record, int number, const TerminalCharset& charset) {
  std::string text = "Listing " + std::to_string(number) + "\n";
  auto add = [&](std::string_view name, const std::string& value) {
    // Labels are padded to 12 columns, so "  Title:" takes 12 and the title is cut to 80 − 13 = 67
    // characters.
    text += Padded("  " + std::string(name) + ":", 12) + value + "\n";
  };
  add("Title", Shown(charset, record.title, kWidth - 13));
  std::string when = LocalTime(record.time, "%Y-%m-%d %H:%M:%S");
  if (!record.user.empty()) when += " by " + record.user;
  add("Printed", when);
  add("Printer", record.device + " (" + record.target + ")");
  if (!record.reprint.empty()) add("Again", record.reprint);
  add("Sent", std::to_string(record.pages) + " pages, " + std::to_string(record.lines) + " lines");
  std::string outcome(OutcomeWords(record.outcome));
  if (record.outcome == ListingOutcome::kAbandoned) {
    outcome +=
        " at page " + std::to_string(record.page_at) + ", line " + std::to_string(record.line_at);
  }
  add("Outcome", outcome);
  for (int job : record.jobs) add("Job", std::to_string(job));
  for (const HistoryFault& fault : record.faults) {
    add("Fault", std::to_string(fault.number) + " at page " + std::to_string(fault.page) +
                     ", line " + std::to_string(fault.line) + ": " + fault.answer);
  }
  for (const HistoryFile& file : record.files) {
    // A missing file shows "(missing)" instead of a byte count, matching the "missing" field the
    // record was written with.
    add("File", file.path + (file.present ? " (" + std::to_string(file.bytes.size()) + " bytes)"
                                          : " (missing)"));
  }
  return text;
}

}  // namespace zul
