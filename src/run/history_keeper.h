#ifndef ZUL_RUN_HISTORY_KEEPER_H_
#define ZUL_RUN_HISTORY_KEEPER_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/history_folder.h"
#include "printer/fault_handler.h"
#include "run/history_record.h"

namespace zul {

// How much history is kept: the last `listings` listings, and no more than `megabytes` of them,
// whichever comes first. No listings: no history.
struct HistoryBounds {
  static constexpr int64_t kListings = 100;
  static constexpr int64_t kMegabytes = 50;
  // The command file is held in memory while it prints, to be kept: a larger one is not kept, so
  // that a long listing prints in as little memory as before.
  static constexpr uint64_t kLargestHeld = 4 * 1024 * 1024;
  int64_t listings = kListings;
  int64_t megabytes = kMegabytes;
  uint64_t bytes() const { return static_cast<uint64_t>(megabytes) * 1024 * 1024; }
  // The largest command file kept.
  uint64_t held() const { return std::min(bytes(), kLargestHeld); }
};

// The bounds the print profile sets ("Historia": "Llistats", "Megues"); a key that is missing or
// not a number from 0 up keeps its default.
HistoryBounds LoadHistoryBounds(FileSystem& profiles, const std::string& terminal_dir);

// Reads from `source` and keeps a copy of what was read, up to `limit` bytes; past that the copy
// is dropped, and the listing is too large for the history.
class CapturingSource : public ByteSource {
 public:
  CapturingSource(ByteSource& source, uint64_t limit) : source_(source), limit_(limit) {}
  size_t Read(char* buffer, size_t size) override;
  // Reads the rest of the source into the copy; false when it went past the limit.
  bool Complete();
  bool too_large() const { return too_large_; }
  const std::string& bytes() const { return bytes_; }

 private:
  void Keep(const char* bytes, size_t size);
  ByteSource& source_;
  uint64_t limit_;
  std::string bytes_;
  bool too_large_ = false;
  bool ended_ = false;
};

// Hands every fault to `next` and notes it with its answer.
class FaultRecorder : public FaultHandler {
 public:
  explicit FaultRecorder(FaultHandler& next) : next_(next) {}
  FaultAnswer Handle(const PrinterFault& fault) override;
  const std::vector<HistoryFault>& faults() const { return faults_; }

 private:
  FaultHandler& next_;
  std::vector<HistoryFault> faults_;
};

// The listing's first words, as a print queue shows its name: the text of the first data line
// that shows something, control bytes as blanks, trimmed, at most 80 characters.
std::string ListingTitle(std::string_view commands);

// Adds `record` to `folder`, then removes the oldest records beyond `bounds` (its own never:
// one record larger than the bounds is not added). Empty on success, otherwise the log line that
// tells the history was not kept and why.
std::string KeepListing(HistoryFolder& folder, const HistoryRecord& record,
                        const HistoryBounds& bounds);

// "zulprint: history not kept in FOLDER: WHY"
std::string HistoryNotKeptLine(const std::string& folder, std::string_view why);

}  // namespace zul

#endif  // ZUL_RUN_HISTORY_KEEPER_H_
