/*
 * Collects what the history keeps of a run and stores it. The bounds come from the print profile,
 * CapturingSource copies the command file as printing reads it, FaultRecorder notes each fault
 * with its answer, and ListingTitle names the listing. KeepListing then adds the record and trims
 * older ones. The copy holds the whole file only once the source has ended, through Read or
 * Complete.
 */
#include "run/history_keeper.h"

#include <algorithm>

#include "platform/bytes_source.h"
#include "platform/line_reader.h"
#include "printer/line_text.h"
#include "run/command_line.h"
#include "settings/profile_reader.h"
#include "settings/session_files.h"
#include "util/ascii_text.h"
#include "util/text_number.h"

namespace zul {
namespace {

// A value that is empty after trimming, or does not start with a digit, keeps `fallback`, so "-5"
// or "ten" leaves the default. The `!(number >= 0)` test also sends a NaN to the fallback. Values
// are capped at 1e12 before the cast to int64_t.
int64_t BoundOf(FileSystem& profiles, const std::string& file, const char* key, int64_t fallback) {
  const std::string value = ReadProfileString(profiles, file, PrintProfile::kHistoria, key);
  const std::string_view trimmed = TrimBlanks(value);
  if (trimmed.empty() || trimmed[0] < '0' || trimmed[0] > '9') return fallback;
  const double number = RoundHalfEven(TextToNumber(value));
  if (!(number >= 0)) return fallback;
  return static_cast<int64_t>(std::min(number, 1e12));
}

}  // namespace

HistoryBounds LoadHistoryBounds(FileSystem& profiles, const std::string& terminal_dir) {
  const std::string file = terminal_dir + PrintProfile::kName;
  HistoryBounds bounds;
  bounds.listings = BoundOf(profiles, file, PrintProfile::kLlistats, HistoryBounds::kListings);
  bounds.megabytes = BoundOf(profiles, file, PrintProfile::kMegues, HistoryBounds::kMegabytes);
  return bounds;
}

void CapturingSource::Keep(const char* bytes, size_t size) {
  if (too_large_) return;
  // Passing the limit drops the copy for good: the swap with an empty string frees its memory, and
  // later reads keep nothing.
  if (bytes_.size() + size > limit_) {
    too_large_ = true;
    std::string().swap(bytes_);
    return;
  }
  bytes_.append(bytes, size);
}

size_t CapturingSource::Read(char* buffer, size_t size) {
  const size_t got = source_.Read(buffer, size);
  // A read of zero bytes marks the end that Complete waits for.
  if (got == 0) ended_ = true;
  Keep(buffer, got);
  return got;
}

bool CapturingSource::Complete() {
  char block[65536];
  while (!ended_ && !too_large_) (void)Read(block, sizeof block);
  return !too_large_;
}

FaultAnswer FaultRecorder::Handle(const PrinterFault& fault) {
  const FaultAnswer answer = next_.Handle(fault);
  HistoryFault noted;
  noted.number = FaultNumber(fault.number);
  // A fault before the first page began (page 0) is noted on page 1, and the line is stored one
  // above the position's counter.
  noted.page = fault.position.page > 0 ? fault.position.page : 1;
  noted.line = fault.position.line + 1;
  noted.answer = answer == FaultAnswer::kRetry ? "retry" : "abandon";
  faults_.push_back(std::move(noted));
  return answer;
}

std::string ListingTitle(std::string_view commands) {
  constexpr size_t kLongest = 80;
  constexpr int kLinesLooked = 200;
  BytesSource source(commands);
  LineReader reader(source);
  std::string_view line;
  // Only the first 200 lines are looked at, so a listing whose text starts later gets an empty
  // title.
  for (int looked = 0; looked < kLinesLooked && reader.ReadLine(&line); ++looked) {
    const CommandLine command = ParseCommandLine(line);
    if (command.kind != CommandLine::Kind::kData) continue;
    std::string title;
    for (char c : command.text) title += PrintsAsBlank(c) ? ' ' : c;
    const std::string_view shown = TrimBlanks(title);
    if (!shown.empty()) return std::string(WithoutTrailingBlanks(shown.substr(0, kLongest)));
  }
  return {};
}

std::string HistoryNotKeptLine(const std::string& folder, std::string_view why) {
  return "zulprint: history not kept in " + folder + ": " + std::string(why);
}

std::string KeepListing(HistoryFolder& folder, const HistoryRecord& record,
                        const HistoryBounds& bounds) {
  const std::string bytes = WriteHistoryRecord(record);
  if (bytes.size() > bounds.bytes()) {
    return HistoryNotKeptLine(folder.Where(), "the listing is larger than the history may be (" +
                                                  std::to_string(bounds.megabytes) + " MB)");
  }
  const std::string failure = folder.Add(bytes);
  if (!failure.empty()) return HistoryNotKeptLine(folder.Where(), failure);
  // Newest first: the last listings that fit stay, from the first that does not on everything
  // goes. Records another run adds meanwhile come after ours and are counted too.
  std::vector<HistoryEntry> entries = folder.List();
  uint64_t kept_bytes = 0;
  int64_t kept = 0;
  bool full = false;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // Once one entry does not fit, `full` stays true, so every older entry goes even if it would
    // fit alone. With 2 listings allowed, the newest two stay and the third and all before it are
    // removed.
    full = full || kept >= bounds.listings || kept_bytes + entry->size > bounds.bytes();
    if (full) {
      folder.Remove(entry->name);
      continue;
    }
    ++kept;
    kept_bytes += entry->size;
  }
  return {};
}

}  // namespace zul
